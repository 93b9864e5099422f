#pragma once

#include "journal/JournalStore.h"
#include "naming/ProgressWindow.h"
#include "platform/DateFormats.h"
#include "platform/EventYield.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "toolkit/Clipboard.h"
#include "toolkit/FolderBrowser.h"
#include "toolkit/InputPrompt.h"
#include "toolkit/UrlOpener.h"

#include <functional>

// What the main window talks to, passed in so that tests can answer for the modal parts
// and observe the end of the program.
struct Form1Services {
    ProgressWindowFactory& progress;
    MessageBox& messages;
    EventYield& events;
    FileSystem& files;
    JournalStore& journals;
    FolderBrowser& folders;
    Clipboard& clipboard;
    UrlOpener& urls;
    InputPrompt& prompts;
    DateFormats dateFormats;
    // Ends the program at once: leaves the event loop, whatever is nested in it.
    std::function<void()> endProgram;
};
