#pragma once

#include "naming/BatchPlan.h"
#include "naming/RunJournal.h"
#include "naming/SourceListing.h"

#include <QHash>

// The journals of a --verbose run: each step that was taken also gives a line on standard
// output, "source TAB target TAB created|replaced|renamed", each named by its path below the
// run's folder and escaped as the dry run's lines are.
// The run takes its steps one by one, announcing each before it and withdrawing it when it
// fails, so a step counts as taken once the next one is announced or the run is over.
class VerboseJournals : public RunJournals {
public:
    VerboseJournals(RunJournals& journals, const BatchPlan& plan, const QList<ListedFile>& listing);
    std::unique_ptr<RunJournal> begin(NameMode mode, const QString& sourceFolder,
                                      const QString& destinationFolder, QString* error) override;

private:
    RunJournals& m_journals;
    QHash<QString, QString> m_sourceOfTarget;  // a dummy's source, by the dummy's name
};
