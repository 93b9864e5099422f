#pragma once

#include "naming/DestinationState.h"
#include "naming/NameOptions.h"
#include "naming/PlanVerdict.h"
#include "naming/SourceListing.h"
#include "naming/StubContent.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <stop_token>
#include <vector>

// What a run will do with one listed file.
struct PlanRow {
    qsizetype file = 0;  // index into the listing
    QString target;      // the composed name; empty when the file could not be looked at
    Verdict verdict = Verdict::Ok;
    // Whether a run acts on the row, or finds it already done (Unchanged). False for Exists,
    // Refused, TooLong and Merges: the verdict alone tells.
    bool runs = true;
    // A dummy row that runs over a regular file at its name, which the run replaces after
    // keeping its bytes, or finds holding the dummy already: every Replaces row, and every
    // Unchanged one.
    bool overwrites = false;
};

// A run would skip this row.
inline bool isProblem(const PlanRow& row) {
    return !row.runs;
}

// The whole batch as it stands before a run.
struct BatchPlan {
    NameMode mode = NameMode::Dummy;
    QString sourceFolder;  // both with their separator at the end
    QString destinationFolder;
    bool destinationIsSource = false;
    std::vector<PlanRow> rows;  // one per listed file, in listing order
    // Every row index once, in the order a run takes them: the listing's, except that the
    // row freeing a Chain row's name is taken before it.
    std::vector<qsizetype> order;
    std::array<qint64, kVerdictCount> counts{};  // rows per verdict, indexed by its value
};

// How far a dummy plan looks at a name that the destination holds already. A plan to be
// shown judges it (Unchanged, Replaces or Exists); a plan that runs at once may leave that to
// the run, which looks again before it acts anyway, and marks the row Replaces; the first of
// several rows with one name is judged either way.
enum class TargetLook { Judge, LeaveToRun };

// Composes every listed file's name with options (Mode is Dummy or Rename) and judges it
// against the other names and the destination; a rename plan takes the state of the source
// folder. Only a dummy plan looks at the file system, and only at target names that the
// destination holds (in any spelling where it folds names): a regular file there of at most 16 MiB
// and of the dummy's length is read to tell Unchanged from Replaces (Exists when it cannot be
// read), and with it the source file where its stub holds its hash; nothing else is opened.
// A stop requested meanwhile ends the reading of a source, and the plan is of no use then.
BatchPlan planBatch(const QList<ListedFile>& listing, const NameOptions& options,
                    const StubContent& dummyContent, const DestinationState& destination,
                    FileSystem& files, TargetLook look = TargetLook::Judge,
                    std::stop_token stop = {});

// planBatch with the names already composed elsewhere: targets holds one per listed file, in
// listing order; mode is Dummy or Rename.
BatchPlan planNames(const QList<ListedFile>& listing, QStringList targets, NameMode mode,
                    const StubContent& dummyContent, const DestinationState& destination,
                    FileSystem& files, TargetLook look = TargetLook::Judge,
                    std::stop_token stop = {});

// planBatch over the listing of a whole tree (gatherTree): the files of each folder are planned
// against the same folder below the destination, read here, just as planBatch plans one
// folder, so that names clash only within their folder. top is the state of the destination
// folder itself; a sub-folder it does not hold yet takes its file system's traits. ranPaths
// are targets, relative to the destination, that rows run under an earlier plan took. A
// listing of one folder gives planBatch's plan.
BatchPlan planTree(const QList<ListedFile>& listing, const NameOptions& options,
                   const StubContent& dummyContent, const DestinationState& top, FileSystem& files,
                   TargetLook look = TargetLook::Judge, const QStringList& ranPaths = {},
                   std::stop_token stop = {});

// The row count and each verdict's count, e.g. "32,767 件：作成 32,700、置き換え 60、重複 7".
QString planSummary(const BatchPlan& plan);
