#include "platform/AppendOnlyFile.h"

#include "platform/FileNameText.h"
#include "platform/PosixErrors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kFirstReserve = qint64(1) << 20;

// The reserve is written ahead of the records in steps of this many bytes.
constexpr qint64 kFillStep = qint64(1) << 16;

// Writes zero bytes over [from, to) of fd; the errno of the failure, or 0.
int writeZeroes(int fd, qint64 from, qint64 to) {
    static const char kZeroes[kFillStep] = {};
    while (from < to) {
        const ssize_t written =
            ::pwrite(fd, kZeroes, size_t(std::min<qint64>(to - from, sizeof kZeroes)), off_t(from));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        from += written;
    }
    return 0;
}

}  // namespace

std::unique_ptr<AppendOnlyFile> AppendOnlyFile::create(const QString& path, FileError* error) {
    const int fd = ::open(filenametext::toBytes(path).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = fromErrno(errno);
        return nullptr;
    }
    // Nobody else can hold the lock of a file just created exclusively.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *error = fromErrno(errno);
        ::close(fd);
        ::unlink(filenametext::toBytes(path).constData());
        return nullptr;
    }
    std::unique_ptr<AppendOnlyFile> file(new AppendOnlyFile(fd, path));
    *error = file->reserve(kFirstReserve);
    if (*error != FileError::None) {
        file->close();
        ::unlink(filenametext::toBytes(path).constData());
        return nullptr;
    }
    return file;
}

AppendOnlyFile::~AppendOnlyFile() {
    close();
}

FileError AppendOnlyFile::reserve(qint64 needed) {
    qint64 size = m_reserved == 0 ? kFirstReserve : m_reserved;
    while (size < needed) size *= 2;
    if (size == m_reserved) return FileError::None;
    if (const int code = ::posix_fallocate(m_fd, 0, off_t(size)); code != 0) return fromErrno(code);
    void* map = m_map == nullptr
                    ? ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0)
                    : ::mremap(m_map, size_t(m_reserved), size_t(size), MREMAP_MAYMOVE);
    if (map == MAP_FAILED) return fromErrno(errno);
    // The file is only ever written: without this, the first touch of a page reads ahead
    // (zeroes) a long stretch of the reserved space.
    ::madvise(map, size_t(size), MADV_RANDOM);
    m_map = static_cast<char*>(map);
    m_reserved = size;
    return FileError::None;
}

FileError AppendOnlyFile::append(const QByteArray& bytes) {
    if (m_fd < 0) return FileError::Other;
    if (m_used + bytes.size() > m_reserved) {
        if (const FileError error = reserve(m_used + bytes.size()); error != FileError::None)
            return error;
    }
    if (m_used + bytes.size() > m_filled) {
        // Written once ahead of the records, the reserve's pages stand in the page cache: the
        // first touch of each mapped page then neither reads it nor prepares its blocks,
        // which costs several times as much per page as this write. Never behind m_used,
        // where records stand.
        const qint64 to =
            std::min(m_reserved, (m_used + bytes.size()) / kFillStep * kFillStep + kFillStep);
        if (const int code = writeZeroes(m_fd, m_filled, to); code != 0) return fromErrno(code);
        m_filled = to;
    }
    std::memcpy(m_map + m_used, bytes.constData(), size_t(bytes.size()));
    m_used += bytes.size();
    return FileError::None;
}

FileError AppendOnlyFile::sync() {
    if (m_fd < 0) return FileError::Other;
    if (m_synced < m_used) {
        const long page = ::sysconf(_SC_PAGESIZE);
        const qint64 from = m_synced / page * page;
        if (::msync(m_map + from, size_t(m_used - from), MS_SYNC) != 0) return fromErrno(errno);
        m_synced = m_used;
    }
    if (!m_folderSynced) {
        const QByteArray path = filenametext::toBytes(m_path);
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folder =
            slash > 0 ? path.first(slash) : QByteArray(slash == 0 ? "/" : ".");
        const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) return fromErrno(errno);
        const int failure = ::fsync(folderFd) == 0 ? 0 : errno;
        ::close(folderFd);
        if (failure != 0) return fromErrno(failure);
        m_folderSynced = true;
    }
    return FileError::None;
}

FileError AppendOnlyFile::discard() {
    if (m_fd < 0) return FileError::None;
    const int failure = ::unlink(filenametext::toBytes(m_path).constData()) == 0 ? 0 : errno;
    const FileError closed = close();
    return failure != 0 ? fromErrno(failure) : closed;
}

FileError AppendOnlyFile::close() {
    if (m_fd < 0) return FileError::None;
    int failure = 0;
    if (m_map != nullptr && ::munmap(m_map, size_t(m_reserved)) != 0) failure = errno;
    if (::ftruncate(m_fd, off_t(m_used)) != 0 && failure == 0) failure = errno;
    if (::close(m_fd) != 0 && failure == 0) failure = errno;
    m_fd = -1;
    m_map = nullptr;
    return fromErrno(failure);
}
