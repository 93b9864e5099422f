#pragma once

#include "journal/JournalStore.h"
#include "journal/UndoRun.h"
#include "naming/BatchRun.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/TempFolder.h"

// A batch run and its undo on the real file system, with the shared stand-ins for the window
// and its boxes, and the journals in a folder of their own.
struct RunHarness {
    QString lastMessage() const {
        return messages.shown.isEmpty() ? QString() : messages.shown.last().text;
    }

    TempFolder journalFolder;
    FakeBatchWindow window;
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    PosixFileSystem files;
    JournalStore journals{journalFolder.path()};
    BatchRun run{BatchServices{progress, messages, events, files, journals, japaneseDateFormats()}};
    UndoRun undo{UndoServices{progress, messages, events, files, journals}};
};
