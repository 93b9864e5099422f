#pragma once

#include "toolkit/Clipboard.h"
#include "toolkit/FolderBrowser.h"
#include "toolkit/InputPrompt.h"
#include "toolkit/UrlOpener.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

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

// Opens nothing, keeping every address it was given.
class RecordingUrls : public UrlOpener {
public:
    void open(const QString& address) override { opened.append(address); }
    QStringList opened;
};

// Answers each question with the next scripted answer, else as if cancelled; a null text is
// a cancel, and so is a choice that is not one of the items offered.
class ScriptedPrompt : public InputPrompt {
public:
    std::optional<QString> askText(const QString&, const QString&,
                                   const QString& initial) override {
        initials.append(initial);
        const QString answer = next();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
    std::optional<QString> askChoice(const QString&, const QString&,
                                     const QStringList& items) override {
        offered = items;
        const QString answer = next();
        if (answer.isNull() || !items.contains(answer)) return std::nullopt;
        return answer;
    }
    std::deque<QString> answers;
    QStringList initials;  // what each text box opened holding
    QStringList offered;   // the items of the last choice

private:
    QString next() {
        if (answers.empty()) return {};
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
