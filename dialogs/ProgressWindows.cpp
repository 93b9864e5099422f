/*
 * Gives a run or an undo a handle that holds a recipe for its window rather than the window
 * itself. ProgressWindowHandle calls the recipe on first use, so opening alone creates no widget.
 */
#include "dialogs/ProgressWindows.h"

#include "dialogs/Dialog.h"
#include "dialogs/Dialog1.h"
#include "dialogs/ProgressWindowHandle.h"
#include "dialogs/UndoProgress.h"

std::unique_ptr<ProgressWindow> ProgressWindows::open(NameMode mode,
                                                      std::function<void()> onCancel) {
    ProgressWindowHandle::Create create = [mode]() -> ProgressForm* {
        if (mode == NameMode::Rename) return new Dialog1;
        return new Dialog;
    };
    return std::make_unique<ProgressWindowHandle>(std::move(create), std::move(onCancel));
}

// The mode is ignored, since an undo looks the same whichever kind of run it takes back.
std::unique_ptr<ProgressWindow> ProgressWindows::openUndo(NameMode,
                                                          std::function<void()> onCancel) {
    ProgressWindowHandle::Create create = []() -> ProgressForm* { return new UndoProgress; };
    return std::make_unique<ProgressWindowHandle>(std::move(create), std::move(onCancel));
}
