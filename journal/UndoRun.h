#pragma once

#include "journal/JournalRun.h"
#include "journal/JournalStore.h"
#include "naming/ProgressWindow.h"
#include "naming/RunOutcome.h"
#include "platform/EventYield.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

#include <optional>

struct UndoServices {
    ProgressWindowFactory& progress;
    MessageBox& messages;
    EventYield& events;
    FileSystem& files;
    JournalStore& journals;
};

// Undoes a run from its journal, newest step first, as a run of its own: the mode's progress
// window, a yield before every even step, cancel, and a summary. It never replaces or removes
// anything that changed since the run, and names every file it leaves alone. It refuses, with
// a message and before it touches anything, a run that goes on, a run that a newer run not
// undone yet changed files of, and a run whose folders are missing or are other folders now.
class UndoRun {
public:
    explicit UndoRun(UndoServices services);

    // Undoes the run with this id unless it is undone already (NotStarted then, as when it is
    // refused). Incomplete when it went to the end but left files alone or could not read
    // the whole journal; the run can then be undone again.
    RunOutcome run(const QString& id);

    bool isRunning() const { return m_running; }
    void requestStop();
    void abandon();

    // The words a question about undoing the run uses, e.g. "2026/12/22 16:40 のダミー作成
    // （123 件）".
    static QString describe(const JournalRun& run);

    // The question before undoing runs, newest first: which run, in which folder, and what
    // the undo will do to how many files.
    static QString question(const QList<JournalRun>& runs);

private:
    enum class Outcome { Reverted, NeverHappened, LeftAlone };
    struct Result {
        Outcome outcome;
        QString reason;
    };
    enum class Stop { None, Cancel, Abandon };

    // Why the run cannot be undone now, or nothing.
    std::optional<QString> refusal(const JournalRun& run);
    std::optional<QString> folderProblem(const JournalFolder& folder, NameMode mode);
    Result undoStep(JournalStore::Undoing& undoing, const JournalStep& step, bool mayBeCut);
    Result undoCreate(const JournalStep& step, bool mayBeCut);
    Result undoReplace(JournalStore::Undoing& undoing, const JournalStep& step);
    Result undoRename(const JournalStep& step);
    Result undoMakeFolder(const JournalStep& step);
    // Whether the file at path holds content, or with mayBeCut a start of it.
    bool holds(const FilePath& path, const QByteArray& content, bool mayBeCut);
    // Removes a temporary file that the run or an earlier undo left beside a replaced file.
    void removeLeftover(const FilePath& path, const QByteArray& content);
    void showWarning(const QString& text);

    UndoServices m_services;
    bool m_running = false;
    Stop m_stop = Stop::None;
};
