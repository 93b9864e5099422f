// The minimal loop as a program of its own, the yardstick of scripts/bench-e2e.sh: one run,
// then the nanoseconds the loop took, without the program's start.
//
//   brindle_minimal_loop dummies SOURCE DESTINATION CONTENT_FILE
//   brindle_minimal_loop rename FOLDER HEAD

#include "bench/MinimalLoop.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string content;
    if (mode == "dummies" && argc == 5) {
        std::ifstream file(argv[4], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "brindle_minimal_loop: cannot read %s\n", argv[4]);
            return 1;
        }
        content.assign(std::istreambuf_iterator<char>(file), {});
    } else if (mode != "rename" || argc != 4) {
        std::fprintf(stderr,
                     "usage: brindle_minimal_loop dummies SOURCE DESTINATION CONTENT_FILE\n"
                     "       brindle_minimal_loop rename FOLDER HEAD\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    if (mode == "dummies")
        minimal_loop::writeDummies(argv[2], argv[3], content, MinimalDummies::Create);
    else
        minimal_loop::renameAll(argv[2], argv[3]);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    return 0;
}
