#pragma once

#include "app/Form1.h"
#include "journal/JournalStore.h"
#include "platform/DateFormats.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

// Test doubles for the modal and outside parts of the main window, and a window built on
// them with its settings file in a temporary folder.

class RecordingMessageBox : public MessageBox {
public:
    MessageAnswer show(const MessageRequest& request) override {
        requests.append(request);
        if (answers.empty()) return MessageAnswer::Ok;
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QList<MessageRequest> requests;
    std::deque<MessageAnswer> answers;
};

class ScriptedFolderBrowser : public FolderBrowser {
public:
    FolderChoice browseForFolder(const QString& prompt) override {
        prompts.append(prompt);
        if (answers.empty()) return {};
        const FolderChoice answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QStringList prompts;
    std::deque<FolderChoice> answers;
};

class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { content = text; }
    QString text() const override { return content; }
    QString content;
};

class HookedYield : public EventYield {
public:
    void yield() override {
        ++count;
        if (onYield) onYield();
    }
    int count = 0;
    std::function<void()> onYield;
};

class CountingProgress : public ProgressWindowFactory {
public:
    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()>) override;
    QList<NameMode> opened;
    QList<int> values;
};

class IgnoredUrls : public UrlOpener {
public:
    void open(const QString&) override {}
};

struct Form1Harness {
    Form1Harness();
    // Builds the window (running its load handler) on the settings file as it stands.
    Form1& start();
    // The same, with the window shown and exposed, as the user sees it.
    Form1& startShown();
    QString settingsPath() const { return settingsFolder.filePath(QStringLiteral("Brindle.ini")); }

    TempFolder settingsFolder;
    CountingProgress progress;
    RecordingMessageBox messages;
    HookedYield events;
    PosixFileSystem files;
    TempFolder journalFolder;
    JournalStore journals{journalFolder.path()};
    ScriptedFolderBrowser folders;
    MemoryClipboard clipboard;
    IgnoredUrls urls;
    int programEnds = 0;
    std::unique_ptr<Form1> window;
};
