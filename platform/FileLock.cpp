/*
 * Takes, awaits and tests flock locks, with one shared way of opening the file. The lock hangs on
 * the open descriptor: a FileLock owns it until its destructor closes it, and a failed attempt
 * closes its own before returning.
 */
#include "platform/FileLock.h"

#include "platform/FileNameText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

int openForLock(const QString& path, int flags) {
    // O_NONBLOCK keeps the open from hanging on a pipe, and O_CLOEXEC keeps a program started
    // meanwhile from inheriting the lock.
    return ::open(filenametext::toBytes(path).constData(),
                  flags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
}

int flockRetrying(int fd, int operation) {
    int result = 0;
    do result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::tryLock(const QString& path, Outcome* outcome) {
    const int fd = openForLock(path, 0);
    if (fd < 0) {
        *outcome = errno == ENOENT ? Outcome::Missing : Outcome::Failed;
        return nullptr;
    }
    if (flockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
        *outcome = errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
        ::close(fd);
        return nullptr;
    }
    *outcome = Outcome::Locked;
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

std::unique_ptr<FileLock> FileLock::wait(const QString& path) {
    const int fd = openForLock(path, O_CREAT);
    if (fd < 0) return nullptr;
    if (flockRetrying(fd, LOCK_EX) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

bool FileLock::isHeld(const QString& path) {
    const int fd = openForLock(path, 0);
    if (fd < 0) return false;
    // A shared request meets EWOULDBLOCK only while an exclusive lock stands, so two tests at once
    // do not take each other for holders.
    const bool held = flockRetrying(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

FileLock::~FileLock() {
    ::close(m_fd);
}
