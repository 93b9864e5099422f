#pragma once

#include "naming/ProgressWindow.h"

// The progress window of the command line: one line on standard error that redraws itself,
// shown only when standard error is a terminal. Either way it keeps how far the last run got,
// which the closing message of a stopped run tells.
class TerminalProgress : public ProgressWindowFactory {
public:
    struct Reached {
        bool shown = false;    // a run showed its window
        qint64 processed = 0;  // files processed, the last value set plus one
        qint64 total = 0;      // the maximum plus one
    };

    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) override;
    const Reached& reached() const { return m_reached; }

private:
    Reached m_reached;
};
