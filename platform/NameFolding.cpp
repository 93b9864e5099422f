#include "platform/NameFolding.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <string>

namespace {

// The file systems that always fold, by their statfs magic numbers.
constexpr unsigned long kFoldingTypes[] = {
    0x4d44,      // vfat, msdos
    0x2011BAB0,  // exfat
    0x5346544e,  // ntfs
    0x7366746e,  // ntfs3
};

bool hasFoldingType(unsigned long fsType) {
    for (const unsigned long type : kFoldingTypes)
        if ((fsType & 0xFFFFFFFFul) == type) return true;
    return false;
}

bool hasCasefoldFlag(int fd) {
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
}

// Looks entry up under its name with the ASCII letter case swapped: found as the same file,
// the folder folds.
bool probeFolds(int fd, const char* entry) {
    std::string swapped(entry);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    struct stat original {};
    struct stat other {};
    return ::fstatat(fd, entry, &original, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(fd, swapped.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
           original.st_dev == other.st_dev && original.st_ino == other.st_ino;
}

}  // namespace

bool canProbeWith(const char* name) {
    for (const char* c = name; *c != 0; ++c)
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')) return true;
    return false;
}

bool foldsNamesAt(int folderFd, unsigned long fsType, const char* entry) {
    return hasFoldingType(fsType) || hasCasefoldFlag(folderFd) ||
           (entry != nullptr && probeFolds(folderFd, entry));
}
