#pragma once

#include <optional>

// The window takes no arguments of its own but --help (-h) and --version (-V), which are
// answered on standard output before the toolkit starts, so that they need no display. Every
// other argument is left to Qt (-platform, -style, ...).
//
// The exit status when one of them was given and answered, else nothing.
std::optional<int> answerStartOptions(int argc, const char* const argv[]);
