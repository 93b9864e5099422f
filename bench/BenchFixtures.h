#pragma once

#include <QString>

#include <functional>
#include <vector>

// What the benchmarks share: their folders of files and their clocks.
namespace bench {

// count one-byte files "<stem>NNNNNN.<extension>", each last modified on a day of its own,
// cycling over ten years, as the files of a disc spread over its days.
void makeDatedFiles(const QString& folder, int count, const char* stem, const char* extension);

double seconds(const std::function<void()>& job);
double median(std::vector<double> values);

}  // namespace bench
