#pragma once

#include <string>
#include <utility>
#include <vector>

// The plainest way to do the run's job, as the yardstick for the engine: readdir, the names
// sorted, one fstatat per file, the new name from a table, openat/write/close or renameat2
// relative to the folders held open.

// How the loop treats a dummy's name: Create makes new files only (O_EXCL), Overwrite
// truncates and rewrites whatever is there, SafeReplace reads the old file and, unless it
// already holds the bytes, writes a temporary file and renames it over the old one, looking
// at the name before it opens it and again before the rename.
enum class MinimalDummies { Create, Overwrite, SafeReplace };

// Each source name with the name the program gives it (a dummy's or a rename's), worked out
// before the timing: both sides then make the same names, and the kernel's cost of a name
// grows with its length. Sorted by source name, so that the loop walks it beside its own
// sorted listing; a file not in the table is left alone.
using TargetNames = std::vector<std::pair<std::string, std::string>>;

namespace minimal_loop {

void writeDummies(const std::string& source, const std::string& destination,
                  const TargetNames& targets, const std::string& content, MinimalDummies mode);
void renameAll(const std::string& folder, const TargetNames& targets);
// Create, each dummy holding its file's name, size and last change in local time
// ("name\tsize\tyyyy-mm-dd hh:mm:ss\r\n"), from the fstatat the loop makes anyway.
void writeFieldDummies(const std::string& source, const std::string& destination,
                       const TargetNames& targets);

// The same over a whole tree, with targets keyed by the path below the top ("3/13/name"):
// each folder opened relative to its parent, its files done, then its sub-folders in name
// order, depth first; a dummy's folders made with mkdirat as the walk reaches them.
void writeTreeDummies(const std::string& source, const std::string& destination,
                      const TargetNames& targets, const std::string& content);
void renameTree(const std::string& folder, const TargetNames& targets);

// What a tool that decides the whole batch before it acts does first: reads the folder and
// every folder below it, as the walks above do, and looks at each file once. Run before one
// of the loops above, it gives the plainest planning run: the program's system calls, in
// its order, with none of its work in user space.
void lookAtEveryFile(const std::string& folder);

}  // namespace minimal_loop
