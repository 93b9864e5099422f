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

struct UndoServices {
    ProgressWindowFactory& progress;
    MessageBox& messages;
    EventYield& events;
    FileSystem& files;
    JournalStore& journals;
};

// Undoes a run from its journal, newest step first, as a run of its own: the mode's progress
// window, a yield before every even step, cancel, and a summary. It never replaces or removes
// anything that changed since the run, and names every file it leaves alone.
class UndoRun {
public:
    explicit UndoRun(UndoServices services);

    // Undoes the run with this id unless it is undone already (NotStarted then). Incomplete
    // when it went to the end but left files alone.
    RunOutcome run(const QString& id);

    bool isRunning() const { return m_running; }
    void requestStop();
    void abandon();

    // The words a question about undoing the run uses, e.g. "2026/12/22 16:40 のダミー作成
    // （123 件）".
    static QString describe(const JournalRun& run);

private:
    enum class Outcome { Reverted, NeverHappened, LeftAlone };
    struct Result {
        Outcome outcome;
        QString reason;
    };
    enum class Stop { None, Cancel, Abandon };

    Result undoCreate(const JournalStep& step);
    Result undoReplace(const JournalStep& step);
    Result undoRename(const JournalStep& step);
    // Whether the file at path still holds a start of content, which this run wrote.
    bool holdsStartOf(const FilePath& path, const QByteArray& content);

    UndoServices m_services;
    bool m_running = false;
    Stop m_stop = Stop::None;
};
