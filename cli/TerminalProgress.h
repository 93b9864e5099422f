#pragma once

#include "naming/ProgressWindow.h"

// The progress window of the command line: one line on standard error that redraws itself,
// shown only when standard error is a terminal.
class TerminalProgress : public ProgressWindowFactory {
public:
    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) override;
};
