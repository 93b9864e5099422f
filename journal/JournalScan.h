#pragma once

#include "journal/JournalRun.h"

#include <QByteArray>
#include <QIODevice>

#include <optional>

// Reading a journal as a stream, one line at a time, so that no more than its longest line
// (a replaced file's old bytes) is ever in memory, whatever the journal's size.
namespace journalscan {

// The whole run with its steps, the old bytes of replaced files left in the journal; none when
// the device holds no journal this program reads. A line that is damaged, cut short where
// no crash can have cut it, or followed by stray bytes ends the steps and marks the run
// damaged. The id, liveness and undo state are the store's to fill in.
std::optional<JournalRun> steps(QIODevice& device);

// The run with no more than its first count steps, read only a little beyond them whatever
// the journal's size; its counts are those of the steps read, not the run's.
std::optional<JournalRun> firstSteps(QIODevice& device, qsizetype count);

// The run's head and, for a run that finished, the counts its last line gives: a few
// kilobytes read whatever the journal's size. Without a last line (a crashed run, one that
// goes on, or a journal of version 1) the steps are read and counted instead, unless
// countSteps is false; stepCount is then 0.
std::optional<JournalRun> summary(QIODevice& device, bool countSteps);

// The old bytes of a Replace step, read again from its line; none when it no longer reads.
std::optional<QByteArray> oldContent(QIODevice& device, const JournalRun& run,
                                     const JournalStep& step);

}  // namespace journalscan
