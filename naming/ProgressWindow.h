#pragma once

#include "naming/NameOptions.h"

#include <functional>
#include <memory>

// The run's view of its progress window. The window may have been closed by the user at
// any time; every call must then do nothing, and no window may reappear.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void setMaximum(int maximum) = 0;  // first use: creates the window, hidden
    virtual void show() = 0;                   // modeless, unowned; returns at once
    virtual void setValue(int value) = 0;
    // Where the run reads its files whole: the bytes read so far and of all files to read. A
    // window that shows no bytes leaves them out.
    virtual void setBytes(qint64 /*read*/, qint64 /*total*/) {}
    virtual void close() = 0;  // destroys the window
};

// Opens the progress window of a mode: Dialog for Dummy, Dialog1 for Rename. onCancel is
// called when the user presses the window's cancel button.
class ProgressWindowFactory {
public:
    virtual ~ProgressWindowFactory() = default;
    virtual std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) = 0;

    // Opens the progress window of an undo. Where no window of its own is made for it, that
    // of the mode undone.
    virtual std::unique_ptr<ProgressWindow> openUndo(NameMode undone,
                                                     std::function<void()> onCancel) {
        return open(undone, std::move(onCancel));
    }
};
