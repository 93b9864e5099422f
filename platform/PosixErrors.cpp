#include "platform/PosixErrors.h"

#include <cerrno>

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
        case ENOTDIR:
            return FileError::NotAFolder;
        case ELOOP:
            return FileError::IsALink;
        case EISDIR:
        case ENXIO:
            return FileError::NotARegularFile;
        default:
            return FileError::Other;
    }
}
