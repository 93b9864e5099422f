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
        case ELOOP:
            return FileError::IsALink;
        default:
            return FileError::Other;
    }
}

bool isRegularFile(int folderFd, const char* name) {
    struct stat st {};
    return fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// A folder path without the separators at its end, so that "a" and "a/" compare equal.
QByteArray withoutTrailingSeparators(QByteArray folder) {
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder;
}

}  // namespace

PosixFileSystem::~PosixFileSystem() {
    forgetListedFolder();
}

void PosixFileSystem::forgetListedFolder() {
    if (m_listedFd >= 0) ::close(m_listedFd);
    m_listedFd = -1;
    m_listedFolder.clear();
}

PosixFileSystem::Located PosixFileSystem::locate(const QString& path) const {
    QByteArray full = QFile::encodeName(path);
    const qsizetype slash = full.lastIndexOf('/');
    if (m_listedFd >= 0 && slash > 0 &&
        withoutTrailingSeparators(full.left(slash)) == m_listedFolder)
        return {m_listedFd, full.mid(slash + 1)};
    return {AT_FDCWD, std::move(full)};
}

FolderListing PosixFileSystem::listFiles(const QString& folder) {
    forgetListedFolder();
    FolderListing listing;
    const QByteArray path = QFile::encodeName(folder);
    const int folderFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The listing reads a copy of the descriptor; the folder itself stays open for the run.
    const int readFd = folderFd < 0 ? -1 : ::dup(folderFd);
    DIR* dir = readFd < 0 ? nullptr : ::fdopendir(readFd);
    if (dir == nullptr) {
        listing.error = fromErrno(errno);
        if (readFd >= 0) ::close(readFd);
        if (folderFd >= 0) ::close(folderFd);
        return listing;
    }
    m_listedFd = folderFd;
    m_listedFolder = withoutTrailingSeparators(path);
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
    const Located file = locate(path);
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
    // A link at the target name could send the dummy outside the chosen folder: refused.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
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
    const Located source = locate(from);
    const Located target = locate(to);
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
