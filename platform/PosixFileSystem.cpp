#include "platform/PosixFileSystem.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

FileError fromErrno(int code) {
    switch (code) {
        case 0:
            return FileError::None;
        case ENOENT:
            return FileError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::AccessDenied;
        case EEXIST:
            return FileError::AlreadyExists;
        case ENOSPC:
        case EDQUOT:
            return FileError::NoSpace;
        case ENAMETOOLONG:
            return FileError::NameTooLong;
        case ENOTDIR:
            return FileError::NotAFolder;
        default:
            return FileError::Other;
    }
}

bool isRegularFile(int folderFd, const char* name) {
    struct stat st {};
    return fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

PosixFileSystem::~PosixFileSystem() {
    forgetFolders();
}

void PosixFileSystem::forgetFolders() {
    for (OpenFolder& folder : m_folders) {
        if (folder.fd >= 0) ::close(folder.fd);
        folder = {};
    }
}

PosixFileSystem::Resolved PosixFileSystem::resolve(const QString& path) {
    const QByteArray full = QFile::encodeName(path);
    const qsizetype slash = full.lastIndexOf('/');
    if (slash <= 0) return {AT_FDCWD, full};
    const QByteArray folderPath = full.left(slash);
    const QByteArray name = full.mid(slash + 1);
    for (const OpenFolder& folder : m_folders)
        if (folder.fd >= 0 && folder.path == folderPath) return {folder.fd, name};
    const int fd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {AT_FDCWD, full};
    OpenFolder& slot = m_folders[m_nextFolder];
    m_nextFolder = (m_nextFolder + 1) % m_folders.size();
    if (slot.fd >= 0) ::close(slot.fd);
    slot = {folderPath, fd};
    return {fd, name};
}

FolderListing PosixFileSystem::listFiles(const QString& folder) {
    forgetFolders();
    FolderListing listing;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (dir == nullptr) {
        listing.error = fromErrno(errno);
        return listing;
    }
    const int folderFd = ::dirfd(dir);
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const bool regular =
            entry->d_type == DT_REG || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        isRegularFile(folderFd, entry->d_name));
        if (regular) listing.names.append(QFile::decodeName(entry->d_name));
        errno = 0;
    }
    if (errno != 0) listing.error = fromErrno(errno);
    ::closedir(dir);
    // Fold each name once rather than at every comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(listing.names.size()));
    for (QString& name : listing.names) keyed.emplace_back(name.toCaseFolded(), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < listing.names.size(); ++i)
        listing.names[i] = std::move(keyed[size_t(i)].second);
    return listing;
}

std::optional<FolderIdentity> PosixFileSystem::folderIdentity(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<FileDetails> PosixFileSystem::details(const QString& path, FileError* error) {
    struct stat st {};
    const Resolved file = resolve(path);
    if (::fstatat(file.folderFd, file.name.constData(), &st, 0) != 0) {
        if (error != nullptr) *error = fromErrno(errno);
        return std::nullopt;
    }
    std::tm local{};
    ::localtime_r(&st.st_mtim.tv_sec, &local);
    FileDetails result;
    result.lastModified.date = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    result.lastModified.time = QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    result.length = qint64(st.st_size);
    return result;
}

FileError PosixFileSystem::writeFile(const QString& path, const QByteArray& content) {
    const Resolved file = resolve(path);
    const int fd = ::openat(file.folderFd, file.name.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fromErrno(errno);
    const char* data = content.constData();
    qsizetype left = content.size();
    int failure = 0;
    while (left > 0 && failure == 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno != EINTR) failure = errno;
            continue;
        }
        data += written;
        left -= written;
    }
    // close() can be the first to report a full disk on some file systems.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return fromErrno(failure);
}

FileError PosixFileSystem::renameNoReplace(const QString& from, const QString& to) {
    const Resolved source = resolve(from);
    const Resolved target = resolve(to);
    if (::renameat2(source.folderFd, source.name.constData(), target.folderFd,
                    target.name.constData(), RENAME_NOREPLACE) == 0)
        return FileError::None;
    if (errno != EINVAL && errno != ENOSYS) return fromErrno(errno);
    // Without RENAME_NOREPLACE in the file system: a hard link fails when the target
    // exists, so link-then-unlink never replaces either.
    if (::linkat(source.folderFd, source.name.constData(), target.folderFd, target.name.constData(),
                 0) != 0)
        return fromErrno(errno);
    if (::unlinkat(source.folderFd, source.name.constData(), 0) != 0) {
        const int code = errno;
        ::unlinkat(target.folderFd, target.name.constData(), 0);
        return fromErrno(code);
    }
    return FileError::None;
}
