#include "platform/PosixFileSystem.h"

#include "platform/FileNameText.h"
#include "platform/FolderEntries.h"
#include "platform/FolderIdentityOf.h"
#include "platform/NameFolding.h"
#include "platform/NameOrder.h"
#include "platform/PosixErrors.h"
#include "platform/VolumeLabel.h"

#include <QScopeGuard>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes all of content to fd; the errno of the failure, or 0.
int writeAll(int fd, const QByteArray& content) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

// Writes content into a file just created at fd and closes it; on failure the file is
// removed again.
FileError fillNewFile(int fd, int folderFd, const char* name, const QByteArray& content,
                      const Replacement& how = {}) {
    int failure = writeAll(fd, content);
    if (failure == 0 && how.modified) {
        const timespec times[2] = {
            {0, UTIME_OMIT},
            {time_t(*how.modified / 1000000000), long(*how.modified % 1000000000)}};
        if (::futimens(fd, times) != 0) failure = errno;
    }
    if (failure == 0 && how.durable && ::fdatasync(fd) != 0) failure = errno;
    // close() can be the first to report a full disk on some file systems.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) ::unlinkat(folderFd, name, 0);
    return fromErrno(failure);
}

// Opens a new file exclusively: never through a link, never blocking.
int createExclusive(int folderFd, const char* name, mode_t mode) {
    return ::openat(folderFd, name,
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
}

bool isLink(int folderFd, const char* name) {
    struct stat st {};
    return fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode);
}

bool isRegularFile(int folderFd, const char* name) {
    struct stat st {};
    return fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// Gathers a FolderLook over the one pass that reads an open folder's entries.
class LookGatherer {
public:
    LookGatherer(int fd, FolderLook& look) : m_fd(fd), m_look(look) {
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            look.identity = FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
        struct statfs fs {};
        if (::fstatfs(fd, &fs) != 0) return;
        m_type = static_cast<unsigned long>(fs.f_type);
        if (fs.f_namelen > 0)
            look.maxNameBytes =
                int(std::min(long(fs.f_namelen), long(std::numeric_limits<int>::max())));
    }

    // Each entry of the pass, "." and ".." among them.
    void see(const char* name) {
        if (m_looked++ < kProbedEntries && m_probe.empty() && canProbeWith(name)) m_probe = name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
        m_look.names.append(filenametext::fromBytes(name));
    }

    // After the pass: whether the folder folds names, probed with a name the pass gave.
    void finish() {
        m_look.foldsNames = m_look.identity &&
                            foldsNamesAt(m_fd, m_type, m_probe.empty() ? nullptr : m_probe.c_str());
    }

private:
    int m_fd;
    FolderLook& m_look;
    unsigned long m_type = 0;
    int m_looked = 0;
    std::string m_probe;
};

// A folder path without the separators at its end, so that "a" and "a/" compare equal.
QStringView withoutTrailingSeparators(QStringView folder) {
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

template <typename List>
void putInOrder(List& items, const std::vector<qsizetype>& order) {
    List sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : order) sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

// The names made again in their order: whatever reads the listing goes through them in that
// order, and reads memory in sequence only if they lie in it. A folder read in hash order
// (ext4) leaves them scattered over the heap, and every later step missing the cache.
void putNamesInOrder(QStringList& names, const std::vector<qsizetype>& order) {
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order) sorted.append(QString(names[i].constData(), names[i].size()));
    names = std::move(sorted);
}

}  // namespace

PosixFileSystem::~PosixFileSystem() {
    releaseFolders();
}

void PosixFileSystem::HeldFolder::release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    path.clear();
}

void PosixFileSystem::holdFolders() {
    m_holding = true;
}

void PosixFileSystem::releaseFolders() {
    m_listed.release();
    for (HeldFolder& used : m_used) used.release();
    m_holding = false;
}

PosixFileSystem::Located PosixFileSystem::locate(const FilePath& path, QByteArray& buffer) {
    const auto whole = [&] {
        buffer.truncate(0);
        filenametext::appendBytes(buffer, path.folder);
        filenametext::appendBytes(buffer, path.name);
        return Located{AT_FDCWD, buffer.constData()};
    };
    const QStringView folder = withoutTrailingSeparators(path.folder);
    // A bare name and a name in the root are reached as they are.
    if (!m_holding || folder.isEmpty() || folder == u"/") return whole();
    int folderFd = -1;
    if (m_listed.fd >= 0 && folder == m_listed.path) {
        folderFd = m_listed.fd;
    } else {
        if (m_used[1].fd >= 0 && folder == m_used[1].path) std::swap(m_used[0], m_used[1]);
        if (m_used[0].fd < 0 || folder != m_used[0].path) {
            // The older one goes: the newer may be the other folder of this very operation.
            m_used[1].release();
            std::swap(m_used[0], m_used[1]);
            // O_PATH needs no right to read the folder, only to pass through it, as a path does.
            m_used[0].fd =
                ::open(filenametext::toBytes(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_used[0].fd >= 0) m_used[0].path = folder.toString();
        }
        folderFd = m_used[0].fd;
    }
    // A folder that cannot be opened is left to the operation itself, to report why.
    if (folderFd < 0) return whole();
    buffer.truncate(0);
    filenametext::appendBytes(buffer, path.name);
    return {folderFd, buffer.constData()};
}

FolderListing PosixFileSystem::listFiles(const QString& folder) {
    return readFolder(folder, false);
}

FolderListing PosixFileSystem::listFilesWithDetails(const QString& folder) {
    return readFolder(folder, true);
}

FolderListing PosixFileSystem::listAndLookAt(const QString& folder, FolderLook& look) {
    return readFolder(folder, true, &look);
}

FolderListing PosixFileSystem::readFolder(const QString& folder, bool withDetails,
                                          FolderLook* look) {
    FolderListing listing;
    // listFiles holds its folder for the operations that follow; a listing with details is a
    // snapshot, which a walk reads thousands of times over, and holds nothing.
    if (!withDetails) releaseFolders();
    const int folderFd =
        ::open(filenametext::toBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        listing.error = fromErrno(errno);
        if (look != nullptr) *look = lookAtFolder(folder);
        return listing;
    }
    if (!withDetails) {
        m_holding = true;
        m_listed.fd = folderFd;
        m_listed.path = withoutTrailingSeparators(folder).toString();
    }
    struct stat own {};
    if (withDetails) ::fstat(folderFd, &own);
    std::optional<LookGatherer> seen;
    if (look != nullptr) seen.emplace(folderFd, *look);
    FolderEntries entries(folderFd);
    FolderEntries::Entry entry;
    while (entries.next(&entry)) {
        if (seen) seen->see(entry.name);
        if (entry.name[0] == '.') continue;
        if (withDetails) {
            // Looked up as the folder is read, while its entries are at hand.
            struct stat st {};
            const bool found = ::fstatat(folderFd, entry.name, &st, 0) == 0;
            if (found && S_ISREG(st.st_mode)) {
                listing.names.append(filenametext::fromBytes(entry.name));
                listing.details.append(detailsOf(st));
            } else if (found && S_ISDIR(st.st_mode) && st.st_dev == own.st_dev &&
                       (entry.type == DT_DIR ||
                        (entry.type == DT_UNKNOWN && !isLink(folderFd, entry.name)))) {
                // Not a link, which the look-up followed, nor another file system.
                listing.folders.append(filenametext::fromBytes(entry.name));
            }
        } else if (entry.type == DT_REG || ((entry.type == DT_LNK || entry.type == DT_UNKNOWN) &&
                                            isRegularFile(folderFd, entry.name))) {
            listing.names.append(filenametext::fromBytes(entry.name));
        }
    }
    if (entries.error() != 0) listing.error = fromErrno(entries.error());
    if (seen) seen->finish();
    if (withDetails) ::close(folderFd);
    const std::vector<qsizetype> order = caseInsensitiveOrder(listing.names);
    putNamesInOrder(listing.names, order);
    if (withDetails) putInOrder(listing.details, order);
    if (listing.folders.size() > 1)
        putInOrder(listing.folders, caseInsensitiveOrder(listing.folders));
    return listing;
}

QStringList PosixFileSystem::entryNames(const QString& folder) {
    QStringList names;
    const int folderFd =
        ::open(filenametext::toBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return names;
    FolderEntries entries(folderFd);
    FolderEntries::Entry entry;
    while (entries.next(&entry)) {
        if (std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0) continue;
        names.append(filenametext::fromBytes(entry.name));
    }
    ::close(folderFd);
    return names;
}

std::optional<FolderIdentity> PosixFileSystem::folderIdentity(const QString& folder) {
    return folderIdentityOf(folder);
}

std::optional<int> PosixFileSystem::maxNameBytes(const QString& folder) {
    const long limit = ::pathconf(filenametext::toBytes(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0) return std::nullopt;
    return int(std::min(limit, long(std::numeric_limits<int>::max())));
}

bool PosixFileSystem::foldsNames(const QString& folder) {
    return lookAtFolder(folder).foldsNames;
}

FolderLook PosixFileSystem::lookAtFolder(const QString& folder) {
    const int fd =
        ::open(filenametext::toBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderLook look;
    // A folder that can be passed through but not read still has its identity and its file
    // system's limit; what it folds, nobody can tell.
    if (fd < 0) {
        look.identity = folderIdentity(folder);
        look.maxNameBytes = maxNameBytes(folder);
        return look;
    }
    LookGatherer seen(fd, look);
    FolderEntries entries(fd);
    FolderEntries::Entry entry;
    while (entries.next(&entry)) seen.see(entry.name);
    seen.finish();
    ::close(fd);
    return look;
}

std::optional<QString> PosixFileSystem::volumeLabel(const QString& folder) {
    return volumeLabelOf(folder);
}

std::optional<FileDetails> PosixFileSystem::details(const FilePath& path, FileError* error) {
    struct stat st {};
    const Located file = locate(path, m_name);
    if (::fstatat(file.folderFd, file.name, &st, 0) != 0) {
        if (error != nullptr) *error = fromErrno(errno);
        return std::nullopt;
    }
    return detailsOf(st);
}

FileDetails PosixFileSystem::detailsOf(const struct stat& st) {
    const std::tm local = m_localTimes.local(st.st_mtim.tv_sec);
    FileDetails result;
    result.lastModified.date = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    result.lastModified.time = QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    result.length = qint64(st.st_size);
    result.regular = S_ISREG(st.st_mode);
    return result;
}

Entry PosixFileSystem::entry(const FilePath& path) {
    struct stat st {};
    const Located file = locate(path, m_name);
    if (::fstatat(file.folderFd, file.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    EntryKind kind = EntryKind::Special;
    if (S_ISREG(st.st_mode))
        kind = EntryKind::RegularFile;
    else if (S_ISDIR(st.st_mode))
        kind = EntryKind::Folder;
    else if (S_ISLNK(st.st_mode))
        kind = EntryKind::Link;
    return {kind, qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec)};
}

std::optional<QByteArray> PosixFileSystem::readFile(const FilePath& path, qint64 limit,
                                                    FileError* error) {
    const Located file = locate(path, m_name);
    const int fd =
        ::openat(file.folderFd, file.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    FileError failure = fd < 0 ? fromErrno(errno) : FileError::None;
    QByteArray content;
    struct stat st {};
    if (fd >= 0) {
        if (::fstat(fd, &st) != 0)
            failure = fromErrno(errno);
        else if (!S_ISREG(st.st_mode))
            failure = FileError::NotARegularFile;
        else if (st.st_size > limit)
            failure = FileError::TooLarge;
    }
    if (failure == FileError::None) {
        content.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        // A file that grows while it is read is read up to its length at the look-up.
        while (got < content.size()) {
            const ssize_t n = ::read(fd, content.data() + got, size_t(content.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failure = fromErrno(errno);
            if (n <= 0) break;
            got += n;
        }
        content.truncate(got);
    }
    if (fd >= 0) ::close(fd);
    if (failure != FileError::None) {
        if (error != nullptr) *error = failure;
        return std::nullopt;
    }
    return content;
}

FileError PosixFileSystem::readInChunks(const FilePath& path,
                                        const std::function<bool(QByteArrayView)>& chunk) {
    const Located file = locate(path, m_name);
    // A link to a file is read as the file, as the listing counts it one; a pipe is not waited on.
    const int fd = ::openat(file.folderFd, file.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fromErrno(errno);
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return FileError::NotARegularFile;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Large enough that a read costs little beside the hash of its bytes, small enough that a
    // stop is soon heard.
    constexpr qsizetype kChunk = qsizetype(1) << 20;
    // One byte beyond a small file's length finds its end in the same read.
    const qsizetype size = qsizetype(std::min<qint64>(kChunk, qint64(st.st_size) + 1));
    QByteArray buffer(size, Qt::Uninitialized);
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fromErrno(errno);
        if (n == 0 || !chunk(QByteArrayView(buffer.constData(), qsizetype(n))))
            return FileError::None;
    }
}

FileError PosixFileSystem::createFile(const FilePath& path, const QByteArray& content) {
    const Located file = locate(path, m_name);
    const int fd = createExclusive(file.folderFd, file.name, 0666);
    if (fd < 0) return fromErrno(errno);
    return fillNewFile(fd, file.folderFd, file.name, content);
}

FileError PosixFileSystem::replaceFile(const FilePath& path, const QString& temporaryName,
                                       const QByteArray& content, const Replacement& how) {
    if (const FileError written = writeBeside(path, temporaryName, content, how);
        written != FileError::None)
        return written;
    return renameOver(locate(FilePath(path.folder, temporaryName), m_otherName),
                      locate(path, m_name));
}

FileError PosixFileSystem::writeReplacement(const FilePath& path, const QString& temporaryName,
                                            const QByteArray& content) {
    return writeBeside(path, temporaryName, content, {});
}

FileError PosixFileSystem::writeBeside(const FilePath& path, const QString& temporaryName,
                                       const QByteArray& content, const Replacement& how) {
    const Located file = locate(path, m_name);
    struct stat st {};
    if (::fstatat(file.folderFd, file.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return FileError::NotARegularFile;
    // The temporary file stands beside the target, so the rename stays in one file system.
    const Located temporary = locate(FilePath(path.folder, temporaryName), m_otherName);
    const int fd = createExclusive(temporary.folderFd, temporary.name, st.st_mode & 07777);
    if (fd < 0) return fromErrno(errno);
    return fillNewFile(fd, temporary.folderFd, temporary.name, content, how);
}

FileError PosixFileSystem::commitReplacement(const FilePath& path, const QString& temporaryName,
                                             const Entry& before) {
    const Located temporary = locate(FilePath(path.folder, temporaryName), m_otherName);
    const Entry now = entry(path);
    if (now.kind != before.kind || now.length != before.length || now.modified != before.modified) {
        ::unlinkat(temporary.folderFd, temporary.name, 0);
        return FileError::AlreadyExists;
    }
    return renameOver(temporary, locate(path, m_name));
}

FileError PosixFileSystem::renameOver(const Located& temporary, const Located& file) {
    if (::renameat(temporary.folderFd, temporary.name, file.folderFd, file.name) != 0) {
        const int code = errno;
        ::unlinkat(temporary.folderFd, temporary.name, 0);
        return fromErrno(code);
    }
    return FileError::None;
}

FileError PosixFileSystem::makeFolder(const FilePath& path) {
    const Located folder = locate(path, m_name);
    return ::mkdirat(folder.folderFd, folder.name, 0777) == 0 ? FileError::None : fromErrno(errno);
}

FileError PosixFileSystem::removeEmptyFolder(const FilePath& path) {
    const Located folder = locate(path, m_name);
    return ::unlinkat(folder.folderFd, folder.name, AT_REMOVEDIR) == 0 ? FileError::None
                                                                       : fromErrno(errno);
}

FileError PosixFileSystem::removeFile(const FilePath& path) {
    const Located file = locate(path, m_name);
    return ::unlinkat(file.folderFd, file.name, 0) == 0 ? FileError::None : fromErrno(errno);
}

FileError PosixFileSystem::renameNoReplace(const FilePath& from, const FilePath& to) {
    const Located source = locate(from, m_name);
    const Located target = locate(to, m_otherName);
    if (::renameat2(source.folderFd, source.name, target.folderFd, target.name, RENAME_NOREPLACE) ==
        0)
        return FileError::None;
    if (errno != EINVAL && errno != ENOSYS) return fromErrno(errno);
    // Without RENAME_NOREPLACE in the file system: a hard link fails when the target
    // exists, so link-then-unlink never replaces either.
    if (::linkat(source.folderFd, source.name, target.folderFd, target.name, 0) != 0)
        return fromErrno(errno);
    if (::unlinkat(source.folderFd, source.name, 0) != 0) {
        const int code = errno;
        ::unlinkat(target.folderFd, target.name, 0);
        return fromErrno(code);
    }
    return FileError::None;
}

QString PosixFileSystem::lastOtherErrorText() const {
    return ::lastOtherErrorText();
}
