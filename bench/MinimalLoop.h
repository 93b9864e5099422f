#pragma once

#include <string>

// The plainest way to do the run's job, as the yardstick for the engine: readdir, one
// fstatat per file, a name built with snprintf, open/write/close or renameat2.

// How the loop treats a dummy's name: Create makes new files only (O_EXCL), Overwrite
// truncates and rewrites whatever is there, SafeReplace reads the old file and, unless it
// already holds the bytes, writes a temporary file and renames it over the old one.
enum class MinimalDummies { Create, Overwrite, SafeReplace };

namespace minimal_loop {

void writeDummies(const std::string& source, const std::string& destination,
                  const std::string& content, MinimalDummies mode);
void renameAll(const std::string& folder, const std::string& head);

}  // namespace minimal_loop
