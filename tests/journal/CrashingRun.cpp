// A run or an undo in a process of its own, for a test to kill at any moment or to run beside
// another:
//   brindle_crashing_run dummy|rename|tree SOURCE DESTINATION JOURNALS
//   brindle_crashing_run undo JOURNALS ID
// A run renames with the head "R" or writes dummies holding "catalogue"; a tree run writes
// dummies for the source's whole tree. An undo prints its
// exit code of brindle-batch's kind and its peak resident memory in KiB on standard output.

#include "journal/JournalStore.h"
#include "journal/UndoRun.h"
#include "naming/BatchRun.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// The process's peak resident memory in KiB. Not getrusage's: it keeps the peak of the
// process this one was forked from.
long peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int undo(const QString& journalFolder, const QString& id) {
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    PosixFileSystem files;
    JournalStore journals(journalFolder);
    UndoRun undo(UndoServices{progress, messages, events, files, journals});
    const RunOutcome outcome = undo.run(id);
    std::printf("%d %ld\n", outcome == RunOutcome::Complete ? 0 : 1, peakResidentKiB());
    for (const MessageRequest& message : messages.shown)
        std::fprintf(stderr, "%s\n", message.text.toUtf8().constData());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == u"undo") return undo(args[2], args[3]);
    if (args.size() != 5) return 2;
    FakeBatchWindow window;
    window.setMode(args[1] == u"rename" ? NameMode::Rename : NameMode::Dummy);
    window.form.sourceFolder = args[2];
    window.form.destinationFolder = args[3];
    window.form.comment = QStringLiteral("catalogue");
    window.form.addHead = int(window.form.renameMode);
    window.form.head = QStringLiteral("R");
    window.form.options.includeSubfolders = args[1] == u"tree";
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    PosixFileSystem files;
    JournalStore journals(args[4]);
    BatchRun run(BatchServices{progress, messages, events, files, journals, japaneseDateFormats()});
    run.run(window);
    return 0;
}
