// One table of folders run through the three front ends: 作成 (the run that follows the
// window), 実行 (the list window's plan, run as shown) and brindle-batch. Each starts from the
// same settings file on a copy of its own; the resulting folders must agree byte for byte, and
// the closing messages word for word.

#include "cli/WindowStartUp.h"
#include "journal/JournalStore.h"
#include "naming/BatchPlan.h"
#include "naming/BatchRun.h"
#include "naming/NameComposition.h"
#include "platform/CodePage932.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/FoldingFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// A settings file as the window writes it: the head word when not empty, the comment, the mode.
QByteArray settings(const QString& head, const QString& comment, NameMode mode) {
    // Option8 and Option9 are written as opposites, so exactly one of them is True. For the head
    // "R" in rename mode the result holds Head=R, Option1=1, Option8=False and Option9=True; an
    // empty head gives Option1=0.
    const bool rename = mode == NameMode::Rename;
    return "[TextSection]\r\nHead=" + codepage932::encode(head) +
           "\r\nComment=" + codepage932::encode(comment) +
           "\r\n[ValueSection]\r\nOption1=" + (head.isEmpty() ? "0" : "1") +
           "\r\nOption8=" + (rename ? "False" : "True") +
           "\r\nOption9=" + (rename ? "True" : "False") + "\r\n";
}

// One row of the table: what each front end finds before it starts, and the counts expected
// afterwards. The rows are filled by position, so the order of the fields matters; the two last
// have defaults and may be left out.
struct Fixture {
    const char* name;
    QByteArray settings;
    QList<std::pair<QString, QByteArray>> sources;
    // Already in the destination; a name ending in "/" is a folder.
    QList<std::pair<QString, QByteArray>> existing;
    // Counted by hand: done, failed, skipped.
    qint64 done;
    qint64 failed;
    // Sources that are left without a result of their own. When a.doc and a.xls both lead to
    // a.txt, one is done and the other is counted here.
    qint64 skipped;
    // The destination folds names: run through a folding file system, which the command line,
    // a process of its own on the real one, cannot take.
    bool folds = false;
    // What the user sets during 作成's first yield; the other two start from it.
    std::optional<QByteArray> changedAtFirstYield = std::nullopt;
};

// Every entry under folder, by its path inside it: a folder's bytes are empty.
using Snapshot = std::map<QString, QByteArray>;

// Reads the tree into a sorted map, so two folders can be compared with == whatever order the disk
// lists them in. A folder's key ends in "/", which keeps an empty folder apart from an empty file
// of the same name.
Snapshot snapshot(const QString& folder) {
    Snapshot entries;
    // Hidden entries must be asked for: one fixture uses "." as its head, and its result would
    // otherwise be missing from every snapshot, so a difference there would go unseen.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString inside = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            entries[inside + u'/'] = {};
        } else {
            QFile file(path);
            // A file that cannot be opened gets a marker text, so that it does not pass for an
            // empty one.
            entries[inside] = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
        }
    }
    return entries;
}

std::string describe(const Snapshot& entries) {
    std::string text;
    for (const auto& [name, bytes] : entries)
        text += name.toStdString() + " = " + bytes.toStdString() + "\n";
    return text;
}

// One front end's copy of a fixture: its folders, its settings file and its journals.
struct Copy {
    // The two folders come first because write() opens files inside them and does not create a
    // missing parent.
    explicit Copy(const Fixture& fixture) {
        QDir(root.path()).mkpath(u"source"_s);
        QDir(root.path()).mkpath(u"destination"_s);
        for (const auto& [name, bytes] : fixture.sources) write(source(), name, bytes);
        for (const auto& [name, bytes] : fixture.existing) write(destination(), name, bytes);
        write(root.path(), u"Brindle.ini"_s, fixture.settings);
        // Written for every fixture, but empty when nothing changes during the run;
        // startingSettings() and create() choose it only when changedAtFirstYield is set.
        write(root.path(), u"Changed.ini"_s, fixture.changedAtFirstYield.value_or(""));
    }
    // A helper returning void, as ASSERT_TRUE needs: it leaves the function with a plain return. A
    // failure therefore ends this one write, while the constructor carries on with the next.
    static void write(const QString& folder, const QString& name, const QByteArray& bytes) {
        if (name.endsWith(u'/')) {
            ASSERT_TRUE(QDir(folder).mkpath(name));
            return;
        }
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }
    QString source() const { return root.filePath(u"source"_s); }
    QString destination() const { return root.filePath(u"destination"_s); }
    // Takes the start-up values from the settings file, then points both folders into this copy,
    // so each run works on its own files whatever the settings say.
    FormValues values(const QString& ini) const {
        FormValues form = windowValuesAfterStartUp(root.filePath(ini));
        form.sourceFolder = source();
        form.destinationFolder = destination();
        return form;
    }
    TempFolder root;
    TempFolder journalFolder;
};

// What a front end left behind: both folders and its closing message.
struct Outcome {
    Snapshot source;
    Snapshot destination;
    QString message;
    // Stays -1 for the two front ends that run inside the test process.
    int status = -1;  // the command line's exit status
    // The list window's plan: its rows of the verdicts that a run skips.
    qint64 plannedSkips = -1;
};

// Reads the folders at the moment of the call, so it must come after the run has ended and while
// the copy still exists.
Outcome outcomeOf(const Copy& copy, const QString& message) {
    return {snapshot(copy.source()), snapshot(copy.destination()), message};
}

// The run's services on the chosen file system.
struct Engine {
    Engine(const Copy& copy, FileSystem& files)
        : journals(copy.journalFolder.path()), files(files) {}
    SilentProgressWindows progress;
    RecordingMessages messages;
    HookedEvents events;
    JournalStore journals;
    FileSystem& files;
    // Must stay the last member: members are built in the order of their declaration, and this
    // initialiser uses the ones above.
    BatchRun run{BatchServices{progress, messages, events, files, journals, japaneseDateFormats()}};

    QString message() const {
        return messages.shown.isEmpty() ? QString() : messages.shown.last().text;
    }
};

// Runs 作成 against a fake window. Its outcome is the reference to which the test compares the other
// two.
Outcome create(const Fixture& fixture, FileSystem& files) {
    const Copy copy(fixture);
    Engine engine(copy, files);
    FakeBatchWindow window;
    window.form = copy.values(u"Brindle.ini"_s);
    if (fixture.changedAtFirstYield) {
        const FormValues changed = copy.values(u"Changed.ini"_s);
        // The window is captured by reference because the run has to see the new form; the changed
        // values are captured by copy because they are local to this block and gone when run() is
        // called. Only the yield numbered 0 changes the form.
        engine.events.onYield = [&window, changed](int count) {
            if (count == 0) window.form = changed;
        };
    }
    engine.run.run(window);
    return outcomeOf(copy, engine.message());
}

// The run of create() is expected to work with the values set during its first yield, so the two
// front ends that have no such yield begin with those values to reach the same folders.
QString startingSettings(const Fixture& fixture) {
    return fixture.changedAtFirstYield ? u"Changed.ini"_s : u"Brindle.ini"_s;
}

// Takes the list window's steps without the window: gather the listing, plan it against the
// destination, then run that plan. The same listing and content go to planBatch and runPlan, so
// what is run is what was planned.
Outcome runShownPlan(const Fixture& fixture, FileSystem& files) {
    const Copy copy(fixture);
    Engine engine(copy, files);
    const FormValues form = copy.values(startingSettings(fixture));
    const NameMode mode = selectedMode(form);
    const QList<ListedFile> listing =
        gatherListing(files, form.sourceFolder, japaneseDateFormats(), nullptr);
    const QByteArray content = DummyContent(form.comment);
    // A rename leaves its results in the source folder, so names are checked against that folder;
    // only dummies go to the destination.
    const QString destination =
        mode == NameMode::Dummy ? form.destinationFolder : form.sourceFolder;
    const BatchPlan plan = planBatch(listing, nameOptions(form, mode), content,
                                     readDestination(files, destination, form.sourceFolder), files);
    engine.run.runPlan(plan, listing, content);
    Outcome outcome = outcomeOf(copy, engine.message());
    // The field starts at -1 for "no plan", so it is set to 0 before the sum. The four verdicts
    // are the ones expected to add up to the closing message's skipped count.
    outcome.plannedSkips = 0;
    for (const Verdict skipped :
         {Verdict::Merges, Verdict::Exists, Verdict::Refused, Verdict::TooLong})
        outcome.plannedSkips += plan.counts[std::size_t(skipped)];
    return outcome;
}

// Runs the real program as a separate process, on the real file system. It passes no mode, which
// therefore has to come from the settings file.
Outcome runCommandLine(const Fixture& fixture) {
    const Copy copy(fixture);
    TempFolder state;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both XDG variables point into a temporary folder, so state and configuration looked up
    // through them are not the user's own.
    environment.insert(u"XDG_STATE_HOME"_s, state.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, state.filePath(u"config"_s));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRINDLE_BATCH_PATH),
                  {u"--settings"_s, copy.root.filePath(startingSettings(fixture)), u"--source"_s,
                   copy.source(), u"--destination"_s, copy.destination()});
    if (!process.waitForFinished(60000)) ADD_FAILURE() << "brindle-batch did not end";
    Outcome outcome = outcomeOf(copy, QString::fromUtf8(process.readAllStandardError()));
    // A crash is reported as -1, which differs from both statuses the test expects, 0 and 1.
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

// Builds the counts as the closing message words them: 2, 0 and 1 give "完了 2 件、失敗 0 件、スキップ 1 件".
QString countsOf(qint64 done, qint64 failed, qint64 skipped) {
    return u"完了 %1 件、失敗 %2 件、スキップ %3 件"_s.arg(done).arg(failed).arg(skipped);
}

// The two lengths lie on either side of 255 bytes, the usual limit for a file name on Linux: the
// source can be created, its dummy cannot. Defined before the table, whose initialiser uses it.
const QString kTooLong = QString(84, u'あ') + u".d";  // 254 bytes in UTF-8; its dummy's, 256

// In "a chain", a.doc becomes R_a.doc, a name still held by another source that moves on to
// R_R_a.doc, so all three succeed. In "a merge onto a file of the destination", four sources meet
// at two names: 2 done, 2 skipped. The two case clashes have the same files: kept apart, A.txt,
// a.txt and b.txt are three results beside B.TXT; folded, A.txt and a.txt are one name, which
// leaves 2 done and 1 skipped.
const QList<Fixture> kFixtures = {
    {"a chain",
     settings(u"R"_s, {}, NameMode::Rename),
     {{u"a.doc"_s, "a"}, {u"R_a.doc"_s, "r"}, {u"b.doc"_s, "b"}},
     {},
     3,
     0,
     0},
    {"a merge",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"a.doc"_s, {}}, {u"a.xls"_s, {}}, {u"b.doc"_s, {}}},
     {},
     2,
     0,
     1},
    {"a merge onto a file of the destination",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"a.doc"_s, {}}, {u"a.xls"_s, {}}, {u"b.doc"_s, {}}, {u"b.xls"_s, {}}},
     {{u"a.txt"_s, "the user's own"}, {u"b.txt"_s, "c\r\n"}},
     2,
     0,
     2},
    {"a merge onto a folder of the destination",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"h.doc"_s, {}}, {u"h.xls"_s, {}}, {u"i.doc"_s, {}}},
     {{u"h.txt/"_s, {}}},
     1,
     0,
     2},
    {"a case clash where names are kept apart",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"A.doc"_s, {}}, {u"a.doc"_s, {}}, {u"b.doc"_s, {}}},
     {{u"B.TXT"_s, "the user's own"}},
     3,
     0,
     0},
    {"a case clash where names fold",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"A.doc"_s, {}}, {u"a.doc"_s, {}}, {u"b.doc"_s, {}}},
     {{u"B.TXT"_s, "the user's own"}},
     2,
     0,
     1,
     true},
    {"a rename that changes letter case where names fold",
     settings(u"X"_s, {}, NameMode::Rename),
     {{u"a.doc"_s, "a"}, {u"x_A.doc"_s, "x"}, {u"b.doc"_s, "b"}},
     {},
     3,
     0,
     0,
     true},
    {"an existing name",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"x.doc"_s, {}}, {u"y.doc"_s, {}}},
     {{u"x.txt/"_s, {}}},
     1,
     0,
     1},
    {"a hidden result", settings(u"."_s, u"c"_s, NameMode::Dummy), {{u"a.doc"_s, {}}}, {}, 1, 0, 0},
    {"a too-long name",
     settings({}, u"c"_s, NameMode::Dummy),
     {{kTooLong, {}}, {u"b.doc"_s, {}}},
     {},
     1,
     0,
     1},
    {"a replaced file",
     settings({}, u"c"_s, NameMode::Dummy),
     {{u"r.doc"_s, {}}, {u"s.doc"_s, {}}},
     {{u"r.txt"_s, "the user's own, longer than the dummy"}, {u"s.txt"_s, "c\r\n"}},
     2,
     0,
     0},
    {"a value changed during a yield",
     settings({}, u"first"_s, NameMode::Dummy),
     {{u"f0.doc"_s, {}}, {u"f1.doc"_s, {}}, {u"f2.doc"_s, {}}},
     {{u"f0.txt"_s, "first\r\n"}},
     3,
     0,
     0,
     false,
     settings(u"D"_s, u"later"_s, NameMode::Dummy)},
};

TEST(FrontEndAgreement, TheThreeFrontEndsLeaveTheSameFoldersAndSayTheSame) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        PosixFileSystem posix;
        FoldingFileSystem folding;
        // The cast gives both branches one common type, so the reference binds to the chosen
        // object itself.
        FileSystem& files = fixture.folds ? static_cast<FileSystem&>(folding) : posix;
        const Outcome created = create(fixture, files);
        // A run with nothing failed or skipped closes with a plain "完了！"; otherwise the message
        // must hold the three counts. The same flag decides the exit status expected below.
        const bool complete = fixture.failed == 0 && fixture.skipped == 0;
        if (complete)
            EXPECT_TRUE(created.message.endsWith(u"完了！")) << created.message.toStdString();
        else
            EXPECT_TRUE(
                created.message.contains(countsOf(fixture.done, fixture.failed, fixture.skipped)))
                << created.message.toStdString();

        const Outcome shown = runShownPlan(fixture, files);
        // The plan's summary counts the rows skipped as the closing message does.
        EXPECT_EQ(shown.plannedSkips, fixture.skipped);
        // The first outcome was checked against the hand-made counts, so the later ones need only
        // equal it.
        EXPECT_EQ(shown.message, created.message);
        EXPECT_EQ(shown.source, created.source) << describe(shown.source);
        EXPECT_EQ(shown.destination, created.destination) << describe(shown.destination);

        if (fixture.folds) continue;
        const Outcome typed = runCommandLine(fixture);
        EXPECT_EQ(typed.status, complete ? 0 : 1);
        // Looks for the message inside the text, because this is everything the process wrote to
        // standard error and not the message alone.
        EXPECT_TRUE(typed.message.contains(created.message)) << typed.message.toStdString();
        EXPECT_EQ(typed.source, created.source) << describe(typed.source);
        EXPECT_EQ(typed.destination, created.destination) << describe(typed.destination);
    }
}

}  // namespace
