/*
 * Sorts errno values into the few FileError reasons callers act on, and keeps the number of any
 * unlisted one so that its text can be fetched afterwards.
 */
#include "platform/PosixErrors.h"

#include <cerrno>
#include <cstring>

namespace {

thread_local int t_lastOther = 0;

}  // namespace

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
        case EFBIG:
            return FileError::NoSpace;
        case ENAMETOOLONG:
            return FileError::NameTooLong;
        case ENOTEMPTY:
            return FileError::NotEmpty;
        case ENOTDIR:
            return FileError::NotAFolder;
        // readFile() opens with O_NOFOLLOW, which fails with ELOOP when the name is itself a link.
        case ELOOP:
            return FileError::IsALink;
        case EISDIR:
        // Opening a socket file gives ENXIO.
        case ENXIO:
            return FileError::NotARegularFile;
        default:
            // Later successes or listed codes leave this value standing, so the text fits a
            // failure only while Other is the latest result.
            t_lastOther = code;
            return FileError::Other;
    }
}

QString lastOtherErrorText() {
    if (t_lastOther == 0) return {};
    char buffer[256] = {};
    // The GNU form: it gives either buffer or a text of its own.
    return QString::fromLocal8Bit(::strerror_r(t_lastOther, buffer, sizeof buffer));
}
