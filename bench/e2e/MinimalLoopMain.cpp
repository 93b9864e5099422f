// The minimal loop as a program of its own, the yardstick of scripts/bench-e2e.sh: one run,
// then the nanoseconds the loop took, without the program's start or the reading of its table.
//
//   brindle_minimal_loop dummies SOURCE DESTINATION CONTENT_FILE NAMES_FILE
//   brindle_minimal_loop rename FOLDER NAMES_FILE
//
// NAMES_FILE has a line per file, its name and its new name separated by a tab (further
// fields ignored): the lines of brindle-batch --dry-run.

#include "bench/MinimalLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::optional<std::string> readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TargetNames targetNames(const std::string& lines) {
    TargetNames targets;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        const size_t tab = lines.find('\t', start);
        if (tab < end) {
            const size_t next = std::min(lines.find('\t', tab + 1), end);
            targets.emplace_back(lines.substr(start, tab - start),
                                 lines.substr(tab + 1, next - tab - 1));
        }
        start = end + 1;
    }
    std::sort(targets.begin(), targets.end());
    return targets;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int namesArgument = mode == "dummies" ? 5 : 3;
    if ((mode != "dummies" && mode != "rename") || argc != namesArgument + 1) {
        std::fprintf(stderr,
                     "usage: brindle_minimal_loop dummies SOURCE DESTINATION CONTENT_FILE "
                     "NAMES_FILE\n"
                     "       brindle_minimal_loop rename FOLDER NAMES_FILE\n");
        return 2;
    }
    std::string content;
    if (mode == "dummies") {
        const std::optional<std::string> bytes = readFile(argv[4]);
        if (!bytes) {
            std::fprintf(stderr, "brindle_minimal_loop: cannot read %s\n", argv[4]);
            return 1;
        }
        content = *bytes;
    }
    const std::optional<std::string> lines = readFile(argv[namesArgument]);
    if (!lines) {
        std::fprintf(stderr, "brindle_minimal_loop: cannot read %s\n", argv[namesArgument]);
        return 1;
    }
    const TargetNames targets = targetNames(*lines);
    const auto start = std::chrono::steady_clock::now();
    if (mode == "dummies")
        minimal_loop::writeDummies(argv[2], argv[3], targets, content, MinimalDummies::Create);
    else
        minimal_loop::renameAll(argv[2], targets);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    return 0;
}
