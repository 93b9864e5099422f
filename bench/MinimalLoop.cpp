/*
 * Writes small dummy files or renames files with bare system calls, taking the new names from a
 * table worked out beforehand. The flat functions list one folder, sort it and walk it beside the
 * table, while the tree functions recurse and look up whole relative paths. Both ways depend on
 * the table being sorted in the same byte order as std::string comparison. Names are resolved
 * against folder descriptors held open during the walk, so these must outlive the steps that use
 * them. Most failed calls skip their item silently, and no function returns a result.
 */
#include "bench/MinimalLoop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace minimal_loop {
namespace {

// The folder's names in byte order, as the program takes them in an order of its own.
std::vector<std::string> listNames(DIR* dir) {
    // Leaves out "." and ".." and with them every hidden name. The whole listing is taken before
    // the caller acts, so files created or renamed later do not turn up in it.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    std::sort(names.begin(), names.end());
    return names;
}

// Calls step(name, target) for each listed name that the table has, walking both in order.
template <typename Step>
void forEachTarget(const std::vector<std::string>& names, const TargetNames& targets, Step step) {
    // The iterator moves forward only, so the cost is one pass over both lists. With names a, c
    // and table keys b, c: a stops at b without a match, then c steps past b and matches. An
    // unsorted table would lose matches.
    auto target = targets.begin();
    for (const std::string& name : names) {
        while (target != targets.end() && target->first < name) ++target;
        if (target != targets.end() && target->first == name) step(name, target->second);
    }
}

// The flags decide what happens to a name already there: with O_EXCL the open fails and the old
// file stays as it is, with O_TRUNC its content is dropped first. The mode 0666 is narrowed by the
// umask.
void writeNew(int folder, const char* name, const std::string& content, int flags) {
    const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (fd < 0) return;
    if (write(fd, content.data(), content.size()) < 0) std::perror("write");
    close(fd);
}

void replaceSafely(int folder, const std::string& name, const std::string& content) {
    // A safe replace looks at the name before it opens anything there, and again before the
    // rename, so that it neither opens a device nor puts a file over a link or a folder.
    struct stat st {};
    // Looks at a link itself rather than what it points to, so a link fails the regular-file test
    // and is left alone.
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return;
    // The name may have changed since the look: O_NOFOLLOW refuses a link put there, and
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer.
    const int old = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0) return;
    std::string bytes;
    // Asks the open descriptor, so the type and size belong to the file about to be read, whatever
    // the name now points to.
    if (fstat(old, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(size_t(st.st_size));
        if (read(old, bytes.data(), bytes.size()) < 0) std::perror("read");
    }
    close(old);
    // Equal bytes end the work here, with no temporary file and the old file's modification time
    // kept.
    if (bytes == content) return;
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return;
    // Beside the old file, because a rename cannot cross file systems.
    const std::string temporary = name + ".tmp";
    writeNew(folder, temporary.c_str(), content, O_EXCL | O_NOFOLLOW);
    renameat(folder, temporary.c_str(), folder, name.c_str());
}

// A binary search, since the tree walk does not follow the table's order: the key "a/x" sorts
// before "b", but the walk reaches the file b before it enters folder a. Returns null for a path
// not in the table; the pointer refers into the table.
const std::string* targetOf(const TargetNames& targets, const std::string& path) {
    const auto found = std::lower_bound(targets.begin(), targets.end(), path,
                                        [](const std::pair<std::string, std::string>& item,
                                           const std::string& key) { return item.first < key; });
    return found != targets.end() && found->first == path ? &found->second : nullptr;
}

// Walks the folder open at fd, which it closes: each file through onFile(fd, name, path
// below the top), then each sub-folder between enter(name) and leave().
template <typename OnFile, typename Enter, typename Leave>
void walkTree(int fd, const std::string& relative, OnFile& onFile, Enter& enter, Leave& leave) {
    // On success the stream owns fd and closedir closes it; on failure it is still ours to close.
    // A failed open passed in as -1 ends here too.
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    std::vector<std::string> folders;
    for (const std::string& name : listNames(dir)) {
        struct stat st {};
        if (fstatat(fd, name.c_str(), &st, 0) != 0) continue;
        if (S_ISREG(st.st_mode))
            onFile(fd, name, relative + name);
        else if (S_ISDIR(st.st_mode))
            folders.push_back(name);
    }
    // The parent stays open while its children are walked, as they are opened relative to it, so
    // one descriptor is held per level of depth.
    for (const std::string& folder : folders) {
        const int child = openat(fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (child < 0) continue;
        enter(folder);
        walkTree(child, relative + folder + '/', onFile, enter, leave);
        leave();
    }
    closedir(dir);
}

}  // namespace

void writeTreeDummies(const std::string& source, const std::string& destination,
                      const TargetNames& targets, const std::string& content) {
    // A stack of destination folders in step with the walk, its last entry matching the source
    // folder being read. O_PATH is enough, as the descriptors serve only as bases for openat and
    // mkdirat.
    std::vector<int> made{open(destination.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    auto onFile = [&](int, const std::string&, const std::string& path) {
        if (const std::string* target = targetOf(targets, path))
            writeNew(made.back(), target->c_str(), content, O_EXCL | O_NOFOLLOW);
    };
    auto enter = [&](const std::string& name) {
        mkdirat(made.back(), name.c_str(), 0777);
        // A folder that already exists makes mkdirat fail but still opens here. A failed open is
        // pushed as -1, which keeps the stack level with leave() and makes the relative calls
        // below it fail.
        made.push_back(openat(made.back(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    };
    auto leave = [&] {
        if (made.back() >= 0) close(made.back());
        made.pop_back();
    };
    walkTree(open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), std::string(), onFile, enter,
             leave);
    // Closes the top destination folder, which no enter() pushed.
    leave();
}

void lookAtEveryFile(const std::string& folder) {
    auto onFile = [](int, const std::string&, const std::string&) {};
    auto enter = [](const std::string&) {};
    auto leave = [] {};
    walkTree(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), std::string(), onFile, enter,
             leave);
}

void renameTree(const std::string& folder, const TargetNames& targets) {
    auto onFile = [&](int fd, const std::string& name, const std::string& path) {
        if (const std::string* target = targetOf(targets, path))
            renameat2(fd, name.c_str(), fd, target->c_str(), RENAME_NOREPLACE);
    };
    auto enter = [](const std::string&) {};
    auto leave = [] {};
    walkTree(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), std::string(), onFile, enter,
             leave);
}

namespace {

// Calls step(destinationFd, name, target, st) for each regular file of source that the table
// has, the destination held open as the program holds the folders of a run.
template <typename Step>
void forEachDummy(const std::string& source, const std::string& destination,
                  const TargetNames& targets, Step step) {
    DIR* dir = opendir(source.c_str());
    if (dir == nullptr) return;
    // Belongs to dir and is closed with it, unlike destinationFd, which is closed by hand.
    const int sourceFd = dirfd(dir);
    const int destinationFd = open(destination.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::vector<std::string> names = listNames(dir);
    forEachTarget(names, targets, [&](const std::string& name, const std::string& target) {
        struct stat st {};
        if (fstatat(sourceFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
        step(destinationFd, name, target, st);
    });
    if (destinationFd >= 0) close(destinationFd);
    closedir(dir);
}

}  // namespace

void writeDummies(const std::string& source, const std::string& destination,
                  const TargetNames& targets, const std::string& content, MinimalDummies mode) {
    forEachDummy(
        source, destination, targets,
        [&](int destinationFd, const std::string&, const std::string& target, const struct stat&) {
            switch (mode) {
                case MinimalDummies::Create:
                    writeNew(destinationFd, target.c_str(), content, O_EXCL | O_NOFOLLOW);
                    break;
                case MinimalDummies::Overwrite:
                    writeNew(destinationFd, target.c_str(), content, O_TRUNC);
                    break;
                case MinimalDummies::SafeReplace:
                    replaceSafely(destinationFd, target, content);
                    break;
            }
        });
}

void writeFieldDummies(const std::string& source, const std::string& destination,
                       const TargetNames& targets) {
    forEachDummy(source, destination, targets,
                 [](int destinationFd, const std::string& name, const std::string& target,
                    const struct stat& st) {
                     std::tm local{};
                     localtime_r(&st.st_mtim.tv_sec, &local);
                     char fields[64];
                     // With a four-digit year this gives 21 characters, well within the buffer;
                     // the returned length leaves out the terminating null.
                     const size_t length =
                         std::strftime(fields, sizeof fields, "%Y-%m-%d %H:%M:%S\r\n", &local);
                     const std::string content = name + '\t' + std::to_string(st.st_size) + '\t' +
                                                 std::string(fields, length);
                     writeNew(destinationFd, target.c_str(), content, O_EXCL | O_NOFOLLOW);
                 });
}

void renameAll(const std::string& folder, const TargetNames& targets) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int folderFd = dirfd(dir);
    const std::vector<std::string> names = listNames(dir);
    forEachTarget(names, targets, [&](const std::string& name, const std::string& target) {
        struct stat st {};
        if (fstatat(folderFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
        // An existing target makes the rename fail and both files stay. With a to b and b to c, a
        // keeps its name because b is still there, then b becomes c.
        renameat2(folderFd, name.c_str(), folderFd, target.c_str(), RENAME_NOREPLACE);
    });
    closedir(dir);
}

}  // namespace minimal_loop
