#pragma once

#include "toolkit/Clipboard.h"
#include "toolkit/FolderBrowser.h"
#include "toolkit/UrlOpener.h"

#include <QString>
#include <QStringList>

#include <deque>

// Stand-ins for the desktop parts of the main window, shared by the tests and the benchmark.

// Answers each folder dialog with the next scripted choice, else as if cancelled.
class ScriptedFolderBrowser : public FolderBrowser {
public:
    FolderChoice browseForFolder(const QString& prompt, const QString& startFolder) override {
        prompts.append(prompt);
        startFolders.append(startFolder);
        if (answers.empty()) return {};
        const FolderChoice answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QStringList prompts;
    QStringList startFolders;
    std::deque<FolderChoice> answers;
};

class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { content = text; }
    QString text() const override { return content; }
    QString content;
};

class IgnoredUrls : public UrlOpener {
public:
    void open(const QString&) override {}
};
