#pragma once

#include <QString>

#include <functional>
#include <vector>

// What the benchmarks share: their folders of files and their clocks.
namespace bench {

// count one-byte files "<stem>NNNNNN.<extension>", each last modified on a day of its own,
// cycling over ten years, as the files of a disc spread over its days.
void makeDatedFiles(const QString& folder, int count, const char* stem, const char* extension);

// The same count of files in a tree, twenty to a folder, the folders in fifties below ten
// tops ("3/13/"), as a disc's folders hold a few files each: 10,000 files make 500 folders.
void makeDatedTree(const QString& folder, int count, const char* stem, const char* extension);
constexpr int kFilesPerTreeFolder = 20;

// [--smoke] [--files N]... [--repeat R] [--root DIR]...: the file counts, the roots of the
// folders and the repeats; --smoke is one small run, and the defaults are the /tmp and
// /dev/shm roots and five repeats.
struct Arguments {
    std::vector<int> counts;
    std::vector<QString> roots;
    int repeat = 5;
};
Arguments parseArguments(int argc, char* argv[], int smokeCount, std::vector<int> defaultCounts);

double seconds(const std::function<void()>& job);

// The wall-clock time of a job and the processor time its process spent on it in user space
// and in the kernel, in seconds: what a program can shorten itself, and what its system
// calls cost.
struct Timing {
    double wall = 0;
    double user = 0;
    double system = 0;
};
Timing timed(const std::function<void()>& job);
double median(std::vector<double> values);

}  // namespace bench
