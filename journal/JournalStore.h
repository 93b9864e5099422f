#pragma once

#include "journal/JournalRun.h"
#include "naming/RunJournal.h"

#include <QList>
#include <QString>

#include <optional>

// The folder of run journals, one file per run named after its id. The newest
// kKeptRuns journals are kept; older ones are removed when a run ends with its journal kept.
// A journal must not outlive its store.
class JournalStore : public RunJournals {
public:
    static constexpr int kKeptRuns = 50;

    explicit JournalStore(QString folder);

    // $XDG_STATE_HOME/Brindle/runs, or ~/.local/state/Brindle/runs without that variable.
    static QString defaultFolder();

    const QString& folder() const { return m_folder; }

    std::unique_ptr<RunJournal> begin(NameMode mode, const QString& sourceFolder,
                                      QString* error) override;

    // Every readable journal, newest first, with its steps counted but not read.
    QList<JournalRun> runs() const;

    // The newest run that is not undone yet.
    std::optional<JournalRun> newestUndoable() const;

    std::optional<JournalRun> read(const QString& id) const;

    bool markUndone(const QString& id);

private:
    QString pathOf(const QString& id) const;
    std::optional<JournalRun> parsed(const QString& id, bool withSteps) const;
    QStringList ids() const;  // oldest first
    void removeOldest();

    QString m_folder;
};
