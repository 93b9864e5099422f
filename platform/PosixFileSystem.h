#pragma once

#include "platform/FileSystem.h"
#include "platform/LocalTimes.h"

#include <QByteArray>

#include <sys/stat.h>

#include <array>

// While folders are held, files are reached through their open folder rather than by their
// full path: a run then acts on the very folders it began in, and the kernel does not walk
// the whole path for every file. The listed folder and the two used last are kept open.
class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem() = default;
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    FolderListing listFiles(const QString& folder) override;
    FolderListing listFilesWithDetails(const QString& folder) override;
    FolderListing listAndLookAt(const QString& folder, FolderLook& look) override;
    void holdFolders() override;
    void releaseFolders() override;
    QStringList entryNames(const QString& folder) override;
    std::optional<FolderIdentity> folderIdentity(const QString& folder) override;
    std::optional<int> maxNameBytes(const QString& folder) override;
    std::optional<QString> volumeLabel(const QString& folder) override;
    bool foldsNames(const QString& folder) override;
    FolderLook lookAtFolder(const QString& folder) override;
    std::optional<FileDetails> details(const FilePath& path, FileError* error) override;
    Entry entry(const FilePath& path) override;
    std::optional<QByteArray> readFile(const FilePath& path, qint64 limit,
                                       FileError* error) override;
    FileError readInChunks(const FilePath& path,
                           const std::function<bool(QByteArrayView)>& chunk) override;
    FileError createFile(const FilePath& path, const QByteArray& content) override;
    FileError replaceFile(const FilePath& path, const QString& temporaryName,
                          const QByteArray& content, const Replacement& how) override;
    FileError writeReplacement(const FilePath& path, const QString& temporaryName,
                               const QByteArray& content) override;
    FileError commitReplacement(const FilePath& path, const QString& temporaryName,
                                const Entry& before) override;
    FileError makeFolder(const FilePath& path) override;
    FileError removeEmptyFolder(const FilePath& path) override;
    FileError removeFile(const FilePath& path) override;
    FileError renameNoReplace(const FilePath& from, const FilePath& to) override;
    QString lastOtherErrorText() const override;

private:
    // A path as a folder descriptor and a name relative to it, whose bytes stay in the buffer
    // given to locate() until its next use.
    struct Located {
        int folderFd;
        const char* name;
    };
    Located locate(const FilePath& path, QByteArray& buffer);
    // Writes content to a new temporaryName beside the regular file at path, with its mode.
    FileError writeBeside(const FilePath& path, const QString& temporaryName,
                          const QByteArray& content, const Replacement& how);
    // Renames a temporary file over a file, or removes it when that fails.
    static FileError renameOver(const Located& temporary, const Located& file);
    // With look, the folder's look as well, from the same pass.
    FolderListing readFolder(const QString& folder, bool withDetails, FolderLook* look = nullptr);
    FileDetails detailsOf(const struct stat& st);

    // An open folder and its path, without the separators at its end.
    struct HeldFolder {
        QString path;
        int fd = -1;
        void release();
    };

    bool m_holding = false;
    HeldFolder m_listed;
    std::array<HeldFolder, 2> m_used;  // the two folders used last, the newer first
    // The bytes of the one or two names of an operation, kept so that their space is reused.
    QByteArray m_name;
    QByteArray m_otherName;
    LocalTimes m_localTimes;
};
