#pragma once

#include "app/Form1.h"
#include "journal/JournalStore.h"
#include "platform/DateFormats.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/Form1Controls.h"
#include "tests/support/LabelledFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowFakes.h"

#include <QString>

#include <memory>

// A main window built on the shared stand-ins, with its settings file in a temporary folder.

struct Form1Harness {
    Form1Harness();
    // Builds the window (running its load handler) on the settings file as it stands.
    Form1& start();
    // The same, with the window shown and exposed, as the user sees it.
    Form1& startShown();
    QString settingsPath() const { return settingsFolder.filePath(QStringLiteral("Brindle.ini")); }

    TempFolder settingsFolder;
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    LabelledFileSystem files;
    TempFolder journalFolder;
    JournalStore journals{journalFolder.path()};
    ScriptedFolderBrowser folders;
    MemoryClipboard clipboard;
    RecordingUrls urls;
    ScriptedPrompt prompts;
    int programEnds = 0;
    std::unique_ptr<Form1> window;
};
