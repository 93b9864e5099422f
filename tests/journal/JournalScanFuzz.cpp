// libFuzzer target for the journal reader. Besides crashes and hangs it catches:
// - steps whose count is not the run's step count, or a step without its folder or name;
// - a summary that disagrees with the steps on whether the bytes are a journal at all, or on
//   the count of a run that has no last line to give it.
#include "journal/JournalScan.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const std::optional<JournalRun> run = journalscan::steps(device);
    const std::optional<JournalRun> summary = journalscan::summary(device, true);
    if (run.has_value() != summary.has_value()) std::abort();
    if (!run) return 0;
    if (run->stepCount != run->steps.size()) std::abort();
    if (!summary->finished && summary->stepCount != run->stepCount) std::abort();
    for (const JournalStep& step : run->steps) {
        if (step.folder.isEmpty() || step.name.isEmpty()) std::abort();
        if (step.kind == JournalStep::Kind::Replace) journalscan::oldContent(device, *run, step);
    }
    return 0;
}
