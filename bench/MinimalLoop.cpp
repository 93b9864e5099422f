#include "bench/MinimalLoop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace minimal_loop {
namespace {

std::vector<std::string> listNames(DIR* dir) {
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    return names;
}

void writeNew(const char* path, const std::string& content, int flags) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0) return;
    if (write(fd, content.data(), content.size()) < 0) std::perror("write");
    close(fd);
}

void replaceSafely(const char* path, const std::string& content) {
    const int old = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0) return;
    struct stat st {};
    std::string bytes;
    if (fstat(old, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(size_t(st.st_size));
        if (read(old, bytes.data(), bytes.size()) < 0) std::perror("read");
    }
    close(old);
    if (bytes == content) return;
    const std::string temporary = std::string(path) + ".tmp";
    writeNew(temporary.c_str(), content, O_EXCL | O_NOFOLLOW);
    rename(temporary.c_str(), path);
}

}  // namespace

void writeDummies(const std::string& source, const std::string& destination,
                  const TargetNames& targets, const std::string& content, MinimalDummies mode) {
    DIR* dir = opendir(source.c_str());
    if (dir == nullptr) return;
    const int sourceFd = dirfd(dir);
    const std::vector<std::string> names = listNames(dir);
    char path[4096];
    for (const std::string& name : names) {
        struct stat st {};
        if (fstatat(sourceFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto target = targets.find(name);
        if (target == targets.end()) continue;
        std::snprintf(path, sizeof path, "%s/%s", destination.c_str(), target->second.c_str());
        switch (mode) {
            case MinimalDummies::Create:
                writeNew(path, content, O_EXCL | O_NOFOLLOW);
                break;
            case MinimalDummies::Overwrite:
                writeNew(path, content, O_TRUNC);
                break;
            case MinimalDummies::SafeReplace:
                replaceSafely(path, content);
                break;
        }
    }
    closedir(dir);
}

void renameAll(const std::string& folder, const TargetNames& targets) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int folderFd = dirfd(dir);
    const std::vector<std::string> names = listNames(dir);
    for (const std::string& name : names) {
        struct stat st {};
        if (fstatat(folderFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto target = targets.find(name);
        if (target == targets.end()) continue;
        renameat2(folderFd, name.c_str(), folderFd, target->second.c_str(), RENAME_NOREPLACE);
    }
    closedir(dir);
}

}  // namespace minimal_loop
