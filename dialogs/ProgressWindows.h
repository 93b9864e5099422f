#pragma once

#include "naming/ProgressWindow.h"

// The real progress windows: Dialog for a dummy-file run, Dialog1 for a rename run, and
// UndoProgress for an undo of either. Each open gives a new window, created on its first use.
class ProgressWindows : public ProgressWindowFactory {
public:
    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) override;
    std::unique_ptr<ProgressWindow> openUndo(NameMode undone,
                                             std::function<void()> onCancel) override;
};
