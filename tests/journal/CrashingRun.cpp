// A run in a process of its own, for a test to kill at any moment:
//   brindle_crashing_run dummy|rename SOURCE DESTINATION JOURNALS
// It renames with the head "R" or writes dummies holding "catalogue".

#include "journal/JournalStore.h"
#include "naming/BatchRun.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) return 2;
    FakeBatchWindow window;
    window.setMode(args[1] == u"rename" ? NameMode::Rename : NameMode::Dummy);
    window.form.sourceFolder = args[2];
    window.form.destinationFolder = args[3];
    window.form.comment = QStringLiteral("catalogue");
    window.form.addHead = int(window.form.renameMode);
    window.form.head = QStringLiteral("R");
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    PosixFileSystem files;
    JournalStore journals(args[4]);
    BatchRun run(BatchServices{progress, messages, events, files, journals, japaneseDateFormats()});
    run.run(window);
    return 0;
}
