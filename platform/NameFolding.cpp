#include "platform/NameFolding.h"

#include "platform/FolderEntries.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// The file systems that always fold, by their statfs magic numbers.
constexpr unsigned long kFoldingTypes[] = {
    0x4d44,      // vfat, msdos
    0x2011BAB0,  // exfat
    0x5346544e,  // ntfs
    0x7366746e,  // ntfs3
};

// Entries a probe looks at before it gives up finding a name with a letter.
constexpr int kProbedEntries = 64;

bool hasFoldingType(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    for (const unsigned long type : kFoldingTypes)
        if ((static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) == type) return true;
    return false;
}

bool hasCasefoldFlag(int fd) {
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
}

// Looks one entry up under its name with the ASCII letter case swapped: found as the same
// file, the folder folds.
bool probeFolds(int fd) {
    FolderEntries entries(fd);
    FolderEntries::Entry entry;
    for (int looked = 0; looked < kProbedEntries && entries.next(&entry); ++looked) {
        std::string swapped(entry.name);
        bool changed = false;
        for (char& c : swapped) {
            if (c >= 'a' && c <= 'z') {
                c = char(c - 'a' + 'A');
                changed = true;
            } else if (c >= 'A' && c <= 'Z') {
                c = char(c - 'A' + 'a');
                changed = true;
            }
        }
        if (!changed) continue;
        struct stat original {};
        struct stat other {};
        return ::fstatat(fd, entry.name, &original, AT_SYMLINK_NOFOLLOW) == 0 &&
               ::fstatat(fd, swapped.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
               original.st_dev == other.st_dev && original.st_ino == other.st_ino;
    }
    return false;
}

}  // namespace

bool foldsNames(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool folds = hasFoldingType(fd) || hasCasefoldFlag(fd) || probeFolds(fd);
    ::close(fd);
    return folds;
}
