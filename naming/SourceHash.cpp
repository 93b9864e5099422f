/*
 * Feeds a file to SHA-256 chunk by chunk, letting the caller stop between chunks.
 */
#include "naming/SourceHash.h"

#include "platform/Sha256.h"

std::optional<QByteArray> sourceHash(FileSystem& files, const FilePath& path,
                                     const std::function<bool(qint64)>& read, FileError* error) {
    Sha256 hash;
    bool stopped = false;
    const FileError failure = files.readInChunks(path, [&](QByteArrayView chunk) {
        hash.add(chunk);
        stopped = read && !read(chunk.size());
        return !stopped;
    });
    if (error != nullptr) *error = failure;
    // Tests stopped apart from failure, so a digest of only the first chunks is never returned.
    if (failure != FileError::None || stopped) return std::nullopt;
    return hash.hex();
}
