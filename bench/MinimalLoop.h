#pragma once

#include <string>

// The plainest way to do the run's job, as the yardstick for the engine: readdir, one
// fstatat per file, a name built with snprintf, open/write/close or renameat2.
namespace minimal_loop {

void writeDummies(const std::string& source, const std::string& destination,
                  const std::string& content);
void renameAll(const std::string& folder, const std::string& head);

}  // namespace minimal_loop
