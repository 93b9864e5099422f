#pragma once

#include "journal/JournalRun.h"
#include "naming/RunJournal.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The folder of run journals, one file per run named after its id, each with the mark of its
// undo beside it once it has one. A journal's run holds its lock while it lives: nothing here
// undoes, marks or removes a live run's journal. The newest kKeptRuns journals are kept, at
// most kKeptBytes of them together; older finished ones are removed when a run ends with its
// journal kept. A journal must not outlive its store.
class JournalStore : public RunJournals {
public:
    static constexpr int kKeptRuns = 50;
    static constexpr qint64 kKeptBytes = qint64(1) << 30;

    explicit JournalStore(QString folder);

    // $XDG_STATE_HOME/Brindle/runs, or ~/.local/state/Brindle/runs without that variable.
    static QString defaultFolder();

    const QString& folder() const { return m_folder; }

    std::unique_ptr<RunJournal> begin(NameMode mode, const QString& sourceFolder,
                                      const QString& destinationFolder, QString* error) override;

    // Every readable journal, newest first, without its steps: each read at its head and its
    // tail only, but for runs that crashed.
    QList<JournalRun> runs() const;

    // The newest run that has ended, has steps and is not wholly undone yet.
    std::optional<JournalRun> newestUndoable() const;

    std::optional<JournalRun> summary(const QString& id) const;

    // The run's summary with no more than its first count steps, for showing its files.
    std::optional<JournalRun> withFirstSteps(const QString& id, qsizetype count) const;

    // A run opened for its undo, with its steps, locked against every other undo and clean-up
    // for as long as this object lives.
    class Undoing {
    public:
        const JournalRun& run() const { return m_run; }
        // The old bytes of a Replace step, read from the journal when they are needed.
        std::optional<QByteArray> oldContent(const JournalStep& step);

    private:
        friend class JournalStore;
        std::unique_ptr<FileLock> m_lock;
        std::unique_ptr<QFile> m_file;
        JournalRun m_run;
    };
    enum class OpenFailure { None, NotFound, Live };
    std::unique_ptr<Undoing> openForUndo(const QString& id, OpenFailure* failure) const;

    // The oldest run newer than run that is not wholly undone and changed a name that run
    // changed: run must not be undone before it.
    std::optional<JournalRun> newerTouching(const JournalRun& run) const;

    // Keeps how far the run's undo got: Whole, or Partly with the steps it left alone.
    bool markUndone(const QString& id, UndoState state, qint64 leftAlone);

private:
    QString pathOf(const QString& id) const;
    QString markPathOf(const QString& id) const;
    QString storeLockPath() const;
    std::optional<JournalRun> read(const QString& id, bool withSteps) const;
    void readMark(JournalRun& run) const;
    QStringList ids() const;  // oldest first
    // Removes the oldest finished journals beyond the limits, never the newest.
    void removeOldest();
    // The live run that writes into the folder with this identity, if any.
    std::optional<JournalRun> liveRunWriting(const FolderIdentity& folder) const;

    QString m_folder;
};
