/*
 * Runs the command-line program as a separate process on temporary folders and checks its exit
 * status, its two output streams and what is left on disk. Most tests write a settings file, go
 * through batch() and run(), and compare the Result. The state folder holds both the settings file
 * and the journals, so the runs of one test share a history and an undo depends on what ran before
 * it. Tests that need a signal, raw bytes or another environment start the process themselves, and
 * two write journals from inside the test process, in the folder where the program looks for them.
 */
#include "journal/JournalStore.h"
#include "naming/BatchRun.h"
#include "platform/CodePage932.h"
#include "platform/FileNameText.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program; spawnBatch copies the child's
// environment from it.
extern char** environ;

namespace {

using namespace Qt::StringLiterals;

// A status of -1 stands for a process that did not exit normally. The expected statuses are 0, 1
// and 2, so a crash cannot pass for one of them.
struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// brindle-batch as a script runs it, with its own state and configuration folders.
class BatchCommandTest : public testing::Test {
protected:
    // The body runs once the members are built, so the state folder and the path of the settings
    // file already exist. With Option8=True a run without --mode makes dummies; with both Option8
    // and Option9 False it ends with status 2.
    BatchCommandTest() { writeSettings("[ValueSection]\r\nOption8=True\r\n"); }

    // With the test's settings file, unless the command reads no settings.
    Result batch(QStringList arguments) {
        // The option goes in front, so a --settings that a test passes itself comes later on the
        // command line. The tests that name a missing file or a folder there rely on that later
        // one being read.
        if (!arguments.contains(u"--history"_s) && !arguments.contains(u"--undo"_s))
            arguments = QStringList{u"--settings"_s, settings} + arguments;
        return plainBatch(arguments);
    }
    // For a call that must reach the program exactly as given, with no option added.
    Result plainBatch(const QStringList& arguments) {
        return run(QStringLiteral(BRINDLE_BATCH_PATH), arguments);
    }
    // brindle-batch with its standard output sent where redirection sends it, by sh.
    Result batchWithOutput(const QString& redirection, QStringList arguments) {
        // Each prepend lands before the one above it, so sh gets -c, the script, the program's
        // path as $0 and the rest as "$@". The quotes keep a path with spaces in one piece, while
        // the redirection stands outside them for sh to act on.
        arguments = QStringList{u"--settings"_s, settings} + arguments;
        arguments.prepend(QStringLiteral(BRINDLE_BATCH_PATH));
        arguments.prepend(u"\"$0\" \"$@\" "_s + redirection);
        arguments.prepend(u"-c"_s);
        return run(u"/bin/sh"_s, arguments);
    }
    Result run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        // A program that could not be started fails here too, not only one that runs past 60
        // seconds. ADD_FAILURE is used because ASSERT_TRUE returns without a value, which a
        // function that returns a Result cannot do.
        if (!process.waitForFinished(60000)) ADD_FAILURE() << "brindle-batch did not end";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
    Result dryRun(const QString& mode) {
        return batch({u"--dry-run"_s, u"--source"_s, source.path(), u"--destination"_s,
                      destination.path(), u"--mode"_s, mode});
    }
    // Both folders lie inside the temporary state folder, which keeps the user's own configuration
    // and history out of the tests. Journals appear under Brindle/runs in XDG_STATE_HOME, the path
    // that the tests with a JournalStore of their own spell out.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_STATE_HOME"_s, state.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, state.filePath(u"config"_s));
        return environment;
    }
    // Replaces the whole file, so nothing of earlier settings remains. The file closes at the end
    // of the function, and its bytes are on disk before the program starts. A failed open ends
    // only this function: the test records the failure and goes on.
    void writeSettings(const QByteArray& bytes) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The head is written in code page 932, so the caller passes ordinary text. With "H" the dummy
    // of ok.doc becomes H_ok.txt, and Comment=c gives it the content "c\r\n", which the dry run
    // test uses to build a dummy that is already up to date. Option8=True makes dummies the
    // default, so tests of renames pass --mode.
    static QByteArray withHead(const QString& head) {
        return "[TextSection]\r\nHead=" + codepage932::encode(head) +
               "\r\nComment=c\r\n[ValueSection]\r\nOption1=1\r\nOption8=True\r\n";
    }

    TempFolder source;
    TempFolder destination;
    TempFolder state;
    // Must stay below state: members are built in the order of their declaration, and this path is
    // made from that folder's.
    const QString settings = state.filePath(u"Brindle.ini"_s);
};

TEST_F(BatchCommandTest, ADryRunPrintsOneLinePerFileWithItsVerdictAndTouchesNothing) {
    // 250 letters and ".doc" make 254 bytes, within the 255 that common Linux file systems allow
    // for a name. The dummy's name, "H_", 250 letters and ".txt", makes 256 and no longer fits.
    const QString tooLong = QString(250, u'L') + u".doc";
    writeSettings(withHead(u"H"_s));
    // Some names are there for their partner. m.doc and m.xls both give H_m.txt; Case.doc and
    // case.xls give names that differ only in letter case; the last pair before the long name
    // writes the same accented letter once as one character and once as e with a combining accent.
    for (const QString& name :
         {u"ok.doc"_s, u"same.doc"_s, u"other.doc"_s, u"m.doc"_s, u"m.xls"_s, u"dir.doc"_s,
          u"Case.doc"_s, u"case.xls"_s, u"\u00E9.doc"_s, u"e\u0301.xls"_s, tooLong})
        source.addFile(name);
    source.addFileNamed("bad\x81.doc");  // reads as neither UTF-8 nor code page 932
    // The same bytes that the dummy of same.doc would hold, so its verdict is "unchanged".
    // H_other.txt holds something else and gets "replaces", and the folder H_dir.txt cannot be
    // replaced and gets "exists".
    destination.addFile(u"H_same.txt"_s, "c\r\n");
    destination.addFile(u"H_other.txt"_s, "the user's own");
    QDir(destination.path()).mkdir(u"H_dir.txt"_s);
    const QList<QByteArray> before = destination.entryBytes();

    const Result result = dryRun(u"dummy"_s);
    // Status 1, since some files would be skipped; those marked "ok", "replaces" or "unchanged"
    // would not raise it by themselves.
    EXPECT_EQ(result.status, 1);
    // In the listing's order, letter case folded; the name in no encoding shows its bytes.
    const QByteArray expected =
        "bad\\x81.doc\t\trefused\n"
        "Case.doc\tH_Case.txt\tcase-clash\n"
        "case.xls\tH_case.txt\tcase-clash\n"
        "dir.doc\tH_dir.txt\texists\n"
        "e\xCC\x81.xls\tH_e\xCC\x81.txt\tform-clash\n" +
        tooLong.toUtf8() + "\tH_" + QByteArray(250, 'L') +
        ".txt\ttoo-long\n"
        "m.doc\tH_m.txt\tok\n"
        "m.xls\tH_m.txt\tmerges\n"
        "ok.doc\tH_ok.txt\tok\n"
        "other.doc\tH_other.txt\treplaces\n"
        "same.doc\tH_same.txt\tunchanged\n"
        "\xC3\xA9.doc\tH_\xC3\xA9.txt\tform-clash\n";
    EXPECT_EQ(result.out.toStdString(), expected.toStdString());
    // Eleven names added as text and one added by its bytes: the refused file counts in the total
    // as well.
    EXPECT_TRUE(result.err.contains("12 件："));
    EXPECT_EQ(destination.entryBytes(), before);
    EXPECT_FALSE(QDir(state.filePath(u"Brindle"_s)).exists()) << "a dry run keeps no journal";
}

TEST_F(BatchCommandTest, ADryRunOfRenamesOrdersChainsAndShowsHiddenNames) {
    writeSettings(withHead(u"R"_s));
    // a.doc wants the name R_a.doc, which another file holds but gives up by becoming R_R_a.doc;
    // that makes it a "chain" and not a clash. b.doc wants R_b.doc, which a folder holds and
    // keeps, and that one file brings the status to 1.
    for (const char* name : {"a.doc", "R_a.doc", "b.doc"})
        source.addFile(QString::fromLatin1(name));
    QDir(source.path()).mkdir(u"R_b.doc"_s);
    Result result = dryRun(u"rename"_s);
    EXPECT_EQ(result.out,
              "a.doc\tR_a.doc\tchain\n"
              "b.doc\tR_b.doc\texists\n"
              "R_a.doc\tR_R_a.doc\tok\n");
    EXPECT_EQ(result.status, 1);

    // The head "." turns a.doc into ._a.doc, and a leading dot hides a file on Unix. None of the
    // new names is taken, so the folder R_b.doc no longer matters.
    writeSettings(withHead(u"."_s));
    result = dryRun(u"rename"_s);
    EXPECT_EQ(result.out,
              "a.doc\t._a.doc\thidden\n"
              "b.doc\t._b.doc\thidden\n"
              "R_a.doc\t._R_a.doc\thidden\n");
    EXPECT_EQ(result.status, 0) << "a hidden name is worth a look, not a skip";
}

// A rename that adds nothing leaves a code page 932 name's bytes alone; one that adds a word,
// like a dummy, names the file in UTF-8. A name in no encoding is refused in both modes and
// shown by its bytes.
TEST_F(BatchCommandTest, ANameKeepsItsBytesUnlessItsRenameAddsSomething) {
    const QByteArray test = "\x83\x65\x83\x58\x83\x67.doc";  // テスト.doc
    const QByteArray unreadable = "\x80\xA0\xFDNN.bin";
    // Only the bytes outside ASCII are escaped. The second byte of each pair is an ordinary
    // letter, 0x65 "e", 0x58 "X" and 0x67 "g", so the pairs show as \x83e, \x83X and \x83g.
    const QByteArray shownTest = "\\x83e\\x83X\\x83g.doc";
    const QByteArray shownUnreadable = "\\x80\\xA0\\xFDNN.bin";
    const struct {
        const char* what;
        // Left as {} it is a null array, which the loop replaces with the fixture's plain
        // settings. It has to write them again, because the case before may have left a head in
        // the file.
        QByteArray settings;
        QString mode;
        QByteArray name;
        QByteArray line;          // of the dry run
        QList<QByteArray> after;  // the folder the mode writes to, after the run
        int status;
    } cases[] = {
        {"a rename that adds nothing",
         {},
         u"rename"_s,
         test,
         shownTest + '\t' + shownTest + "\tunchanged\n",
         {test},
         0},
        {"a rename that adds a word",
         withHead(u"R"_s),
         u"rename"_s,
         test,
         shownTest + "\tR_テスト.doc\tok\n",
         {"R_テスト.doc"},
         0},
        {"a dummy", {}, u"dummy"_s, test, shownTest + "\tテスト.txt\tok\n", {"テスト.txt"}, 0},
        {"no encoding, dummy",
         {},
         u"dummy"_s,
         unreadable,
         shownUnreadable + "\t\trefused\n",
         {},
         1},
        {"no encoding, rename",
         {},
         u"rename"_s,
         unreadable,
         shownUnreadable + "\t\trefused\n",
         {unreadable},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.settings.isNull() ? "[ValueSection]\r\nOption8=True\r\n" : c.settings);
        // New folders for each case, so that the list of names after the run is complete and holds
        // nothing from another case.
        TempFolder from;
        TempFolder into;
        from.addFileNamed(c.name);
        const QStringList arguments{u"--source"_s, from.path(), u"--destination"_s,
                                    into.path(),   u"--mode"_s, c.mode};
        // The dry run has to come first: after a real rename the folder would no longer hold the
        // name that the expected line starts with.
        const Result plan = batch(QStringList{u"--dry-run"_s} + arguments);
        EXPECT_EQ(plan.out, c.line);
        EXPECT_EQ(plan.status, c.status);
        const Result run = batch(arguments);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // A rename changes the source folder and a dummy appears in the destination, so the mode
        // decides which one is compared. For the refused name this means an empty destination, or
        // a source that still holds the same bytes.
        EXPECT_EQ((c.mode == u"rename" ? from : into).entryBytes(), c.after);
        // Both cases with a status other than 0 use the unreadable name, so the closing message
        // can be checked against that one escaped form.
        if (c.status != 0) {
            EXPECT_TRUE(run.err.contains(
                QByteArray(shownUnreadable + "：ファイル名の文字コードを読めません")))
                << run.err.toStdString();
        }
    }
}

// The dry run's summary counts as the run's closing message does: the first of a merge is
// done, and a group whose name is taken is named by what takes it.
TEST_F(BatchCommandTest, TheDryRunCountsAsTheRunDoes) {
    // Three files, two of which want m.txt. With the name free, m.doc and n.doc are made and m.xls
    // is the duplicate: 2 and 1. With a folder called m.txt, both m files fail on the folder and
    // only n.doc is made: 1 and 2, and each of the two is named with the folder as its reason.
    const struct {
        const char* what;
        bool folderInTheWay;
        QByteArray summary;
        QByteArray counts;
        QList<QByteArray> reasons;
    } cases[] = {
        {"a merge",
         false,
         "3 件：作成 2、重複 1",
         "完了 2 件、失敗 0 件、スキップ 1 件",
         {"m.xls：ほかのファイルと同じ名前になります"}},
        {"a merge onto a folder",
         true,
         "3 件：作成 1、名前が使われている 2",
         "完了 1 件、失敗 0 件、スキップ 2 件",
         {"m.doc：同じ名前のフォルダがあります", "m.xls：同じ名前のフォルダがあります"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder from;
        TempFolder into;
        for (const QString& name : {u"m.doc"_s, u"m.xls"_s, u"n.doc"_s}) from.addFile(name);
        if (c.folderInTheWay) {
            ASSERT_TRUE(QDir(into.path()).mkdir(u"m.txt"_s));
        }
        const QStringList arguments{u"--source"_s, from.path(), u"--destination"_s, into.path()};
        const Result plan = batch(QStringList{u"--dry-run"_s} + arguments);
        EXPECT_TRUE(plan.err.contains(c.summary)) << plan.err.toStdString();
        const Result run = batch(arguments);
        // At least one file is skipped in either case, so the status is 1 for both.
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.counts)) << run.err.toStdString();
        for (const QByteArray& reason : c.reasons)
            EXPECT_TRUE(run.err.contains(reason)) << reason.toStdString();
    }
}

// Status 0 means that every file was done, 1 that some were skipped, and 2 that the command was
// refused and did nothing. The cases run in the order of the table and share the folders: the
// second one depends on the dummy that the first one leaves.
TEST_F(BatchCommandTest, ExitStatusSaysWhetherEverythingNothingOrSomeWasDone) {
    source.addFile(u"a.doc"_s);
    const QString missing = source.filePath(u"missing"_s);
    const struct {
        const char* what;
        QByteArray settings;
        QStringList arguments;
        int status;
    } cases[] = {
        {"every file done",
         "[ValueSection]\r\nOption8=True\r\n",
         {u"--source"_s, source.path(), u"--destination"_s, destination.path()},
         0},
        {"the same run again",
         "[ValueSection]\r\nOption8=True\r\n",
         {u"--source"_s, source.path(), u"--destination"_s, destination.path()},
         0},
        {"an unknown option", {}, {u"--colour"_s}, 2},
        {"a value missing", {}, {u"--source"_s}, 2},
        {"a bad mode", {}, {u"--mode"_s, u"copy"_s}, 2},
        {"two commands", {}, {u"--history"_s, u"--dry-run"_s}, 2},
        {"no mode selected",
         "[ValueSection]\r\nOption8=False\r\nOption9=False\r\n",
         {u"--source"_s, source.path(), u"--destination"_s, destination.path()},
         2},
        {"an empty source field",
         "[ValueSection]\r\nOption8=True\r\n",
         {u"--destination"_s, destination.path()},
         2},
        {"an empty destination field",
         "[ValueSection]\r\nOption8=True\r\n",
         {u"--source"_s, source.path()},
         2},
        {"a missing source folder", {}, {u"--source"_s, missing, u"--destination"_s, missing}, 2},
        {"a missing destination folder",
         {},
         {u"--source"_s, source.path(), u"--destination"_s, missing},
         2},
        {"nothing to undo", {}, {u"--undo"_s, u"20000101-000000-000"_s}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case with null settings keeps the file that an earlier case wrote. The missing folder
        // cases come after one that selects a mode; moved behind the case without a mode, they
        // could get their status 2 for the wrong reason.
        if (!c.settings.isNull()) writeSettings(c.settings);
        const Result result = batch(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        if (c.status == 2) {
            EXPECT_TRUE(result.err.startsWith("brindle-batch: "));
        }
        // Holds for the successful runs as well: without --verbose a run writes nothing to
        // standard output, and refusals go to standard error.
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    // The second case met the first one's dummy, identical: done again, nothing skipped.
    EXPECT_EQ(destination.entries(), QStringList{u"a.txt"_s});

    const Result unreadable = batch({u"--settings"_s, missing, u"--source"_s, source.path(),
                                     u"--destination"_s, destination.path()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_TRUE(unreadable.err.contains(missing.toUtf8()));

    // The folder c.txt holds the name that c.doc would get, while a.doc can still be done. Part of
    // the work succeeds, which is status 1 and not 2. No source file gives the name b.txt.
    destination.addFile(u"b.txt"_s);
    QDir(destination.path()).mkdir(u"c.txt"_s);
    source.addFile(u"c.doc"_s);
    EXPECT_EQ(batch({u"--source"_s, source.path(), u"--destination"_s, destination.path()}).status,
              1);
}

TEST_F(BatchCommandTest, ARunShowsInTheHistoryAndUndoRestoresTheFolderExactly) {
    writeSettings(withHead(u"R"_s));
    // Each file holds its own old name as content. After the undo this shows that a.doc is the
    // same file as before, which the list of names alone could not tell if a.doc and R_a.doc had
    // changed places.
    for (const char* name : {"a.doc", "R_a.doc", "b.doc"})
        source.addFile(QString::fromLatin1(name), name);
    const QStringList before = source.entries();

    // Relative folders, as typed in a shell: the journal must still find them from elsewhere.
    const Result run = [&] {
        // The child starts in the test's current folder, so that folder is moved for this one run
        // and put back before the history and the undo, which then work from somewhere else.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(source.path() + u"/..");
        const Result r =
            batch({u"--source"_s, QDir(source.path()).dirName(), u"--mode"_s, u"rename"_s});
        QDir::setCurrent(previous);
        return r;
    }();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("リネーム完了！"));
    // The three names show that the chain ran from its far end: R_a.doc moved to R_R_a.doc before
    // a.doc took its name, so no file was lost.
    EXPECT_EQ(source.entries(), (QStringList{u"R_R_a.doc"_s, u"R_a.doc"_s, u"R_b.doc"_s}));

    const Result history = batch({u"--history"_s});
    EXPECT_EQ(history.status, 0);
    // One run is one line of six fields parted by tabs: id, time, mode, number of files, source
    // and destination. A second run in the list would give more than six. A rename works within
    // one folder, so the last two fields are the same.
    const QList<QByteArray> fields = history.out.trimmed().split('\t');
    ASSERT_EQ(fields.size(), 6) << history.out.toStdString();
    EXPECT_EQ(fields[2], "rename");
    EXPECT_EQ(fields[3], "3");
    EXPECT_EQ(fields[4], source.path().toUtf8());
    EXPECT_EQ(fields[5], source.path().toUtf8());
    EXPECT_TRUE(QDateTime::fromString(QString::fromUtf8(fields[1]), Qt::ISODate).isValid());

    const Result undone = batch({u"--undo"_s, QString::fromUtf8(fields[0])});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_TRUE(undone.err.contains("元に戻しました（3 件）。"));
    EXPECT_EQ(source.entries(), before);
    EXPECT_EQ(source.read(u"a.doc"_s), "a.doc");
    // A run that has been undone leaves the history, so a further undo finds nothing and ends with
    // status 2.
    EXPECT_TRUE(batch({u"--history"_s}).out.isEmpty());
    EXPECT_EQ(batch({u"--undo"_s}).status, 2) << "nothing is left to undo";
}

// Killed at a moment it did not choose, a command-line run is undone exactly as far as it went.
TEST_F(BatchCommandTest, AKilledRunIsUndoneExactly) {
    // Enough files for the run to be still at work when the signal comes. Their numbers are padded
    // to five digits, f00000.doc to f49999.doc, so that name order is also number order.
    constexpr int kFiles = 50000;
    for (int i = 0; i < kFiles; ++i)
        QFile(source.filePath(u"f%1.doc"_s.arg(i, 5, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    const QStringList before = source.entries();
    writeSettings(withHead(u"R"_s));

    // Started here and not through run(), which waits for the end and leaves no moment at which to
    // kill the process.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_STATE_HOME"_s, state.path());
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(BRINDLE_BATCH_PATH), {u"--settings"_s, settings, u"--source"_s,
                                                     source.path(), u"--mode"_s, u"rename"_s});
    ASSERT_TRUE(child.waitForStarted());
    // Somewhere after the first thousand files, at no fixed point: the run takes them in name
    // order, so one file's new name tells how far it is, sooner than a listing of them all.
    const int target = 1000 + int(QRandomGenerator::global()->bounded(kFiles / 2));
    const QString reached = source.filePath(u"R_f%1.doc"_s.arg(target, 5, 10, QLatin1Char('0')));
    while (child.state() == QProcess::Running && !QFileInfo::exists(reached)) QThread::msleep(1);
    ASSERT_EQ(child.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(child.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the undo has only what the journal held at that moment. The
    // process must be gone before the undo starts, since a run that still goes on is refused.
    ASSERT_TRUE(child.waitForFinished());

    const Result undone = batch({u"--undo"_s});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(source.entries(), before);
}

// The window's runs go into the same journals: the command line undoes them too.
TEST_F(BatchCommandTest, ARunOfTheWindowIsUndoneFromTheCommandLine) {
    source.addFile(u"a.doc"_s);
    destination.addFile(u"a.txt"_s, "the user's own");
    {
        FakeBatchWindow window;
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        SilentProgressWindows progress;
        RecordingMessages messages;
        HookedEvents events;
        PosixFileSystem files;
        // The folder that the program derives from XDG_STATE_HOME. With any other path here the
        // undo below would find no run.
        JournalStore journals(state.filePath(u"Brindle/runs"_s));
        BatchRun(BatchServices{progress, messages, events, files, journals, japaneseDateFormats()})
            .run(window);
    }
    // The user's text is overwritten at this point, so the undo has to bring back the old content
    // and not merely remove a new file.
    ASSERT_EQ(destination.read(u"a.txt"_s), "\r\n");
    const Result undone = batch({u"--undo"_s});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(destination.read(u"a.txt"_s), "the user's own");
}

// What undo refuses, the command line refuses with status 2, changing nothing: a run that goes
// on in the window, a second run into the folder it writes, a run whose folder is missing.
TEST_F(BatchCommandTest, RefusedUndosAndRunsExitWithTwo) {
    source.addFile(u"a.doc"_s);
    // The test process plays the window here: it begins a journal and holds it open while the
    // command line is started beside it.
    JournalStore journals(state.filePath(u"Brindle/runs"_s));
    QString error;
    std::unique_ptr<RunJournal> live =
        journals.begin(NameMode::Dummy, source.path(), destination.path(), &error);
    ASSERT_TRUE(live) << error.toStdString();
    // Records that x.txt will be created, though the test never writes that file. The undo at the
    // end must succeed all the same, as it must after a run that stopped between its record and
    // its step.
    ASSERT_TRUE(live->willCreate(destination.path() + u'/', u"x.txt"_s, "x"));
    const QString liveId = journals.runs().first().id;

    const Result byId = batch({u"--undo"_s, liveId});
    EXPECT_EQ(byId.status, 2);
    EXPECT_TRUE(byId.err.contains("この実行はまだ終わっていません")) << byId.err.toStdString();
    EXPECT_EQ(batch({u"--undo"_s}).status, 2) << "a live run is not the newest to undo";
    const Result second =
        batch({u"--source"_s, source.path(), u"--destination"_s, destination.path()});
    EXPECT_EQ(second.status, 2);
    EXPECT_TRUE(second.err.contains("別の実行")) << second.err.toStdString();
    EXPECT_FALSE(destination.exists(u"a.txt"_s));
    // The run is finished and its object released before the next undo, which from here on may
    // take it. What stands in the way afterwards is only the missing folder.
    live->finish();
    live.reset();

    // Moving the folder away makes the undo fail, and moving it back lets the same undo succeed: a
    // refusal must not use up the run or mark it as undone.
    ASSERT_TRUE(
        QDir(destination.path()).rename(destination.path(), destination.path() + u"-away"_s));
    const Result missing = batch({u"--undo"_s});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("保存先フォルダが見つかりません"))
        << missing.err.toStdString();
    ASSERT_TRUE(
        QDir(destination.path()).rename(destination.path() + u"-away"_s, destination.path()));
    EXPECT_EQ(batch({u"--undo"_s}).status, 0);
}

TEST_F(BatchCommandTest, NoArgumentsIsUsageAndNoRun) {
    // Through plainBatch, because batch() would add --settings and the command line would no
    // longer be empty.
    const Result result = plainBatch({});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.startsWith("brindle-batch: ")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("--dry-run")) << "the usage goes to standard error";
}

// A script that reads the plan from a file or a pipe must learn that it is incomplete, so a failed
// write gives status 2 even when the command did everything else.
TEST_F(BatchCommandTest, OutputThatCannotBeWrittenIsAFailure) {
    source.addFile(u"a.doc"_s);
    // On Linux /dev/full accepts an open and fails each write for lack of space, while >&- starts
    // the program with no standard output at all. Both are tried with a plan and with a short
    // answer such as the help or the version.
    const struct {
        const char* redirection;
        QStringList arguments;
    } cases[] = {
        {">/dev/full",
         {u"--dry-run"_s, u"--source"_s, source.path(), u"--destination"_s, destination.path()}},
        {">&-",
         {u"--dry-run"_s, u"--source"_s, source.path(), u"--destination"_s, destination.path()}},
        {">/dev/full", {u"--help"_s}},
        {">&-", {u"-V"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.redirection) + " " + c.arguments.first().toStdString());
        // The program is the last command of the script, so the status of sh is the program's own.
        const Result result = batchWithOutput(QString::fromLatin1(c.redirection), c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.contains("brindle-batch: 標準出力に書き込めません"))
            << result.err.toStdString();
    }
    EXPECT_TRUE(destination.entries().isEmpty());
}

// A name may hold any control character; none reaches the terminal as itself, in the plan, in
// the history or in a closing message.
TEST_F(BatchCommandTest, ControlCharactersAreEscapedInEveryLine) {
    writeSettings(withHead(u"R"_s));
    // Added by its bytes: an escape sequence that would clear a terminal, then DEL and 0x01. The
    // folder made next takes the file's new name, so the file is skipped and the closing message
    // has to show its name too.
    source.addFileNamed("a\x1B[2Jb\x7F\x01.doc");
    QDir(source.path()).mkdir(QString::fromUtf8("R_a\x1B[2Jb\x7F\x01.doc"));
    source.addFile(u"c.doc"_s);

    const Result plan = dryRun(u"rename"_s);
    EXPECT_EQ(plan.out,
              "a\\x1B[2Jb\\x7F\\x01.doc\tR_a\\x1B[2Jb\\x7F\\x01.doc\texists\n"
              "c.doc\tR_c.doc\tok\n");
    const Result run = batch({u"--source"_s, source.path(), u"--mode"_s, u"rename"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("a\\x1B[2Jb\\x7F\\x01.doc")) << run.err.toStdString();
    for (const QByteArray& output : {plan.out, plan.err, run.out, run.err}) {
        for (const char c : output) {
            // Where char is signed, the bytes of Japanese text are negative and would fail the
            // comparison with 0x20. As unsigned values they are 0x80 and above and pass, while
            // 0x7F and the controls other than newline and tab do not.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte == '\n' || byte == '\t' || (byte >= 0x20 && byte != 0x7F))
                << int(byte);
        }
    }
}

// Folders are bytes: one named in code page 932 is found from the command line, journaled under
// its own bytes, shown escaped, and undone. The history shows it absolute and clean.
TEST_F(BatchCommandTest, AFolderInCodePage932IsTakenAsItsBytes) {
    writeSettings(withHead(u"R"_s));
    const QByteArray folderBytes = "\x83\x65\x83\x58\x83\x67\x09x";  // テスト, a tab and x
    // The absolute path in bytes, for the system calls that make the folder and look into it.
    const QByteArray folder = QFile::encodeName(source.path()) + '/' + folderBytes;
    // Qt's own file names are UTF-8 only: the folder is made by its bytes.
    const auto exists = [&folder](const char* name) {
        return ::access(QByteArray(folder + '/' + name).constData(), F_OK) == 0;
    };
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ::close(::open(QByteArray(folder + "/a.doc").constData(), O_WRONLY | O_CREAT, 0600));

    const QString previous = QDir::currentPath();
    QDir::setCurrent(source.path());
    // A QString argument reaches the child as UTF-8 and cannot carry a lone byte 0x83, so printf
    // in sh makes the bytes: octal 203 is 0x83, and \t is the tab. The path goes into the folder,
    // out by ".." and in again, with a slash at the end. exec puts the program in the place of sh,
    // so the exit code is the program's.
    QProcess process;
    process.setProcessEnvironment(environment());
    // The folder's bytes as a shell passes them, relative and with "." and "..".
    process.start(u"/bin/sh"_s, {u"-c"_s,
                                 u"exec \"$0\" --settings \"$1\" --mode rename --source \"$(printf "
                                 u"'./\\203e\\203X\\203g\\tx/../\\203e\\203X\\203g\\tx/')\""_s,
                                 QStringLiteral(BRINDLE_BATCH_PATH), settings});
    ASSERT_TRUE(process.waitForFinished(60000));
    QDir::setCurrent(previous);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(exists("R_a.doc"));

    const Result history = batch({u"--history"_s});
    const QList<QByteArray> fields = history.out.trimmed().split('\t');
    // The folder's name contains a tab. Were it printed as it is, the line would split into more
    // than six fields; written as \t it keeps the columns whole.
    ASSERT_EQ(fields.size(), 6) << history.out.toStdString();
    const QByteArray shown = source.path().toUtf8() + "/\\x83e\\x83X\\x83g\\tx";
    EXPECT_EQ(fields[4], shown);
    EXPECT_EQ(fields[5], shown);
    EXPECT_EQ(batch({u"--undo"_s}).status, 0);
    EXPECT_TRUE(exists("a.doc"));
}

// Spawns brindle-batch with SIGINT and SIGTERM at their defaults and its standard error in a
// file, so that the test sees how it ended.
pid_t spawnBatch(const QStringList& arguments, const QString& errorFile, const QString& state) {
    // The pointers in argv lead into these arrays, so they must live and stay unchanged until
    // posix_spawn has returned. The program's path comes first and serves as argv[0].
    std::vector<QByteArray> bytes{QByteArrayLiteral(BRINDLE_BATCH_PATH)};
    for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    // The test's value goes in first and an inherited one is left out, so the child sees the
    // variable once. With two entries of the same name it would be open which counts, and the
    // journal could land in the user's own folder.
    QByteArray stateVariable = "XDG_STATE_HOME=" + state.toUtf8();
    std::vector<char*> envp{stateVariable.data()};
    for (char** e = environ; *e != nullptr; ++e)
        if (!QByteArrayView(*e).startsWith("XDG_STATE_HOME=")) envp.push_back(*e);
    envp.push_back(nullptr);

    // Opens the file as descriptor 2 in the child alone. O_TRUNC matters to a caller that uses the
    // same file twice: the second message must not follow what is left of the first.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray errorPath = errorFile.toUtf8();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, for instance when the tests run in the
    // background of a script. The child is therefore given the default action for both signals.
    // The set has no effect without the POSIX_SPAWN_SETSIGDEF flag.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno. The caller gets -1 in that
    // case; otherwise it gets a child that it must collect with waitpid.
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Interrupted, a run stops after its file, says so with its counts, and ends by the signal, so
// that a calling shell's loop stops too.
TEST_F(BatchCommandTest, AnInterruptedRunSaysSoAndEndsByItsSignal) {
    constexpr int kFiles = 50000;
    for (int i = 0; i < kFiles; ++i)
        QFile(source.filePath(u"f%1.doc"_s.arg(i, 5, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    const QStringList before = source.entries();
    writeSettings(withHead(u"R"_s));
    // Counts on disk, independent of what the program reports. The names all start with "f" before
    // the run, so the prefix "R_" marks exactly the files that were renamed.
    const auto renamed = [&] {
        return int(QDir(source.path()).entryList({u"R_*"_s}, QDir::Files).size());
    };
    // Both signals use the same files, so the second round needs the undo at the end of the first
    // to have restored each name.
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        const QString errorFile = state.filePath(u"stderr"_s);
        const pid_t pid = spawnBatch(
            {u"--settings"_s, settings, u"--source"_s, source.path(), u"--mode"_s, u"rename"_s},
            errorFile, state.path());
        ASSERT_GT(pid, 0);
        int status = 0;
        // The run takes the files in name order: once the first has its new name, it has
        // begun. Listing the folder to tell would take longer than a quick run.
        const QString firstRenamed = source.filePath(u"R_f00000.doc"_s);
        // With WNOHANG the call returns at once, with 0 as long as the child runs. A child that
        // has ended gives another answer and stops the loop, which would otherwise wait for a name
        // that never comes.
        while (!QFileInfo::exists(firstRenamed) && ::waitpid(pid, &status, WNOHANG) == 0)
            QThread::msleep(1);
        ASSERT_LT(renamed(), kFiles) << "the run ended before it could be interrupted";
        ::kill(pid, signalNumber);
        // Waits for the real end: only then is the error file complete and the number of renamed
        // files final. WTERMSIG has a meaning only after WIFSIGNALED, hence the condition below.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signalNumber);

        QFile errors(errorFile);
        ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
        const QString err = QString::fromUtf8(errors.readAll());
        // Both figures of the message are checked against this count. With 1200 files renamed, it
        // must say that 48,800 are left and that 1,200 are done.
        const int done = renamed();
        EXPECT_LT(done, kFiles);
        EXPECT_FALSE(err.contains(u"リネーム完了！"_s)) << err.toStdString();
        // Counts with thousands separators, as every closing message writes them.
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        EXPECT_TRUE(err.startsWith(u"brindle-batch: リネームを中止しました（未処理 %1 件）。"_s.arg(
            japanese.toString(kFiles - done))))
            << err.toStdString();
        EXPECT_TRUE(
            err.contains(u"完了 %1 件、失敗 0 件、スキップ 0 件"_s.arg(japanese.toString(done))))
            << err.toStdString();

        const Result undone = batch({u"--undo"_s});
        EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
        EXPECT_EQ(source.entries(), before);
    }
}

TEST_F(BatchCommandTest, VerboseWritesEveryStepTakenAndQuietNothingOnSuccess) {
    writeSettings(withHead(u"H"_s));
    // b.doc and b.xls both want H_b.txt, so the second is skipped. It appears on standard error
    // and not among the steps on standard output, which lists what was done.
    for (const char* name : {"a.doc", "b.doc", "b.xls"}) source.addFile(QString::fromLatin1(name));
    destination.addFile(u"H_a.txt"_s, "the user's own");
    const QStringList folders{u"--source"_s, source.path(), u"--destination"_s, destination.path()};

    const Result verbose = batch(QStringList{u"-v"_s} + folders);
    EXPECT_EQ(verbose.status, 1) << "b.xls gives b.doc's name";
    EXPECT_EQ(verbose.out, "a.doc\tH_a.txt\treplaced\nb.doc\tH_b.txt\tcreated\n");
    EXPECT_TRUE(verbose.err.contains("b.xls"));
    // Besides being silent, the undo puts the user's H_a.txt back and removes H_b.txt, so the dry
    // run below starts from the same destination and again says "replaces" and "ok".
    EXPECT_EQ(batch({u"--undo"_s, u"-q"_s}).err, "");

    // Without the file that would be skipped, nothing is left to report, and a silent run with
    // status 0 can be expected.
    ASSERT_TRUE(QFile::remove(source.filePath(u"b.xls"_s)));
    // Two short options in one word, dry run and quiet. Quiet drops the summary on standard error
    // but keeps the plan, which is what a dry run is asked for.
    const Result quietPlan = batch(QStringList{u"-nq"_s} + folders);
    EXPECT_EQ(quietPlan.status, 0);
    EXPECT_EQ(quietPlan.out, "a.doc\tH_a.txt\treplaces\nb.doc\tH_b.txt\tok\n");
    EXPECT_EQ(quietPlan.err, "");
    const Result quiet = batch(QStringList{u"-q"_s} + folders);
    EXPECT_EQ(quiet.status, 0);
    // Joined, the two streams are empty only if both are.
    EXPECT_EQ(quiet.out + quiet.err, "");

    const Result renames =
        batch({u"--verbose"_s, u"--source"_s, source.path(), u"--mode"_s, u"rename"_s});
    EXPECT_EQ(renames.out, "a.doc\tH_a.doc\trenamed\nb.doc\tH_b.doc\trenamed\n");
}

TEST_F(BatchCommandTest, AnEmptySettingsFileMeansTheDefaults) {
    source.addFile(u"a.doc"_s);
    writeSettings({});
    // Once a device that has nothing to read and once a real file of length zero. Neither names a
    // mode, yet a.txt is planned: the default is a dummy with no words added, unlike a file that
    // sets Option8 and Option9 to False.
    for (const QString& file : {u"/dev/null"_s, settings}) {
        SCOPED_TRACE(file.toStdString());
        const Result result = batch({u"--settings"_s, file, u"-n"_s, u"--source"_s, source.path(),
                                     u"--destination"_s, destination.path()});
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, "a.doc\ta.txt\tok\n");
    }
    EXPECT_EQ(batch({u"--settings"_s, source.path(), u"-n"_s}).status, 2) << "a folder is none";
}

// A run from cron or ssh names files as the window on a Japanese desktop does.
TEST_F(BatchCommandTest, DateLabelsAreJapaneseInEveryLocale) {
    // With Option5=1 the name takes in the file's modification date, here 25 December 2026, so
    // a.doc becomes a_2026年12月25日.txt.
    writeSettings("[ValueSection]\r\nOption5=1\r\nOption8=True\r\n");
    source.addFile(u"a.doc"_s);
    const QDateTime modified(QDate(2026, 12, 25), QTime(9, 15));
    // setFileTime works only on an open file. The time is fixed so that the expected name does not
    // depend on the day of the test.
    QFile file(source.filePath(u"a.doc"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        QProcess process;
        // The local variable hides the member function of the same name, so this-> is needed to
        // call it.
        QProcessEnvironment environment = this->environment();
        // LC_ALL outranks LANG and the single LC_ variables, so none inherited from the test's
        // surroundings can decide how the date is written.
        environment.insert(u"LC_ALL"_s, QString::fromLatin1(locale));
        environment.insert(u"LANG"_s, QString::fromLatin1(locale));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(BRINDLE_BATCH_PATH),
                      {u"--settings"_s, settings, u"-n"_s, u"--source"_s, source.path(),
                       u"--destination"_s, destination.path()});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.readAllStandardOutput(), "a.doc\ta_2026年12月25日.txt\tok\n");
    }
}

// The journals are never made under "/", and a file in their way is named for what it is.
TEST_F(BatchCommandTest, AJournalWithoutAPlaceIsRefusedClearly) {
    source.addFile(u"a.doc"_s);
    // A plain file with the name of the folder that the journals need. It is there for each case,
    // but the first three have no XDG_STATE_HOME to lead them to it.
    QFile blocker(state.filePath(u"Brindle"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* what;
        // Whether each variable stays in the child's environment. With both gone there is nothing
        // to derive a place from, and the message names the two.
        bool home, stateHome;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"no place, a run",
         false,
         false,
         {u"--source"_s, source.path(), u"--destination"_s, destination.path()},
         "XDG_STATE_HOME か HOME"},
        {"no place, the history", false, false, {u"--history"_s}, "XDG_STATE_HOME か HOME"},
        {"no place, an undo", false, false, {u"--undo"_s}, "XDG_STATE_HOME か HOME"},
        {"a file in the way",
         true,
         true,
         {u"--source"_s, source.path(), u"--destination"_s, destination.path()},
         "フォルダではないもの"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment environment = this->environment();
        if (!c.home) environment.remove(u"HOME"_s);
        if (!c.stateHome) environment.remove(u"XDG_STATE_HOME"_s);
        QStringList arguments = c.arguments;
        // The same rule as in batch(), repeated because run() sets the fixture's environment and
        // would bring the removed variables back.
        if (!arguments.contains(u"--history"_s) && !arguments.contains(u"--undo"_s))
            arguments = QStringList{u"--settings"_s, settings} + arguments;
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(BRINDLE_BATCH_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
    }
    // No dummy was made in any case: without a journal a run could not be undone, so it is refused
    // before its first file.
    EXPECT_TRUE(destination.entries().isEmpty());
    // The path that would come out if a missing HOME were taken as empty text and put in front of
    // the usual folder.
    EXPECT_FALSE(QFileInfo::exists(u"/.local/state/Brindle"_s));
}

// An undo, too, stops after its file when interrupted, and ends by the signal; the next undo
// completes it.
TEST_F(BatchCommandTest, AnInterruptedUndoSaysSoAndEndsByItsSignal) {
    constexpr int kFiles = 50000;
    for (int i = 0; i < kFiles; ++i)
        QFile(source.filePath(u"f%1.doc"_s.arg(i, 5, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    const QStringList before = source.entries();
    writeSettings(withHead(u"R"_s));
    // A complete run comes first, so that the undo has 50000 steps to go through and can be caught
    // on its way.
    ASSERT_EQ(batch({u"-q"_s, u"--source"_s, source.path(), u"--mode"_s, u"rename"_s}).status, 0);
    const auto renamed = [&] {
        return int(QDir(source.path()).entryList({u"R_*"_s}, QDir::Files).size());
    };
    ASSERT_EQ(renamed(), kFiles);

    const QString errorFile = state.filePath(u"stderr"_s);
    const pid_t pid = spawnBatch({u"--undo"_s}, errorFile, state.path());
    ASSERT_GT(pid, 0);
    int status = 0;
    // The undo takes the newest step first: once the last file renamed has its name back, it
    // has just begun. Listing the folder to tell would take longer than a quick undo.
    const QString firstUndone = source.filePath(u"f%1.doc"_s.arg(kFiles - 1));
    while (!QFileInfo::exists(firstUndone) && ::waitpid(pid, &status, WNOHANG) == 0)
        QThread::msleep(1);
    ASSERT_GT(renamed(), 0) << "the undo ended before it could be interrupted";
    ::kill(pid, SIGINT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGINT);
    QFile errors(errorFile);
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    const QString err = QString::fromUtf8(errors.readAll());
    EXPECT_TRUE(err.startsWith(u"brindle-batch: 元に戻すのを中止しました。"_s))
        << err.toStdString();
    // Some files still have their new names, so the undo really stopped part of the way and did
    // not finish before it ended by the signal.
    EXPECT_GT(renamed(), 0);

    // No id is given: a run that was undone in part must still count as the newest one to undo.
    // The second undo takes up the rest, and the folder matches its first listing.
    const Result undone = batch({u"--undo"_s});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(source.entries(), before);
}

// --fields turns the fields on for one run; without it the comment is written as typed.
TEST_F(BatchCommandTest, FieldsGiveEachStubItsPath) {
    // The comment is a field's name in braces, in the bytes of code page 932 that the settings
    // file uses. Unchanged, the same bytes come back in the dummy; as a field they give way to
    // x/a.doc, the path below the source folder.
    writeSettings(
        "[TextSection]\r\nComment={\x83\x70\x83\x58}\r\n[ValueSection]\r\nOption8=True\r\n");
    QDir().mkpath(source.filePath(u"x"_s));
    source.addFile(u"x/a.doc"_s);
    const QStringList run{u"--recursive"_s, u"--source"_s, source.path(), u"--destination"_s,
                          destination.path()};
    Result result = batch(run);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(destination.read(u"x/a.txt"_s), "{\x83\x70\x83\x58}\r\n");
    // Works on the destination of the first run: the dummy there now differs from the wanted
    // content and is replaced, which is a success and no skip.
    result = batch(run + QStringList{u"--fields"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(destination.read(u"x/a.txt"_s), "x/a.doc\r\n");
}

// With --recursive a dry run lists every file of the tree by its path, names that repeat in
// other folders are no merge, and --exclude leaves folders out for this run.
TEST_F(BatchCommandTest, ARecursiveDryRunListsTheTreeByPath) {
    for (const char* path : {"a.doc", "x/a.doc", "x/y/a.doc", "skip/b.doc"}) {
        // The file's folder is made first. For a.doc that is the source folder itself, and mkpath
        // accepts one that already exists.
        QDir().mkpath(QFileInfo(source.filePath(QString::fromLatin1(path))).path());
        source.addFile(QString::fromLatin1(path));
    }
    // The pattern sk* matches the folder skip, so b.doc is missing from the plan. The other three
    // all give a.txt, but each in its own folder, which is why none is marked as a merge.
    const Result result =
        batch({u"--dry-run"_s, u"--recursive"_s, u"--exclude"_s, u"sk*"_s, u"--source"_s,
               source.path(), u"--destination"_s, destination.path(), u"--mode"_s, u"dummy"_s});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "a.doc\ta.txt\tok\nx/a.doc\tx/a.txt\tok\nx/y/a.doc\tx/y/a.txt\tok\n");
    EXPECT_TRUE(destination.entries().isEmpty());
}

// --verbose names the files of a tree by their paths, as the dry run does, in both modes.
TEST_F(BatchCommandTest, VerboseNamesTheFilesOfATreeByPath) {
    writeSettings(withHead(u"H"_s));
    // The head goes before the file's name and not before the path: x/a.doc becomes x/H_a.txt.
    for (const char* path : {"a.doc", "x/a.doc", "x/y/b.doc"}) {
        QDir().mkpath(QFileInfo(source.filePath(QString::fromLatin1(path))).path());
        source.addFile(QString::fromLatin1(path));
    }
    const Result dummies = batch({u"-v"_s, u"--recursive"_s, u"--source"_s, source.path(),
                                  u"--destination"_s, destination.path()});
    EXPECT_EQ(dummies.status, 0) << dummies.err.toStdString();
    EXPECT_EQ(dummies.out,
              "a.doc\tH_a.txt\tcreated\nx/a.doc\tx/H_a.txt\tcreated\n"
              "x/y/b.doc\tx/y/H_b.txt\tcreated\n");
    // Uses the same source again, which the dummies left as it was; they were written to the
    // destination, in folders of the same names.
    const Result renames =
        batch({u"-v"_s, u"--recursive"_s, u"--source"_s, source.path(), u"--mode"_s, u"rename"_s});
    EXPECT_EQ(renames.status, 0) << renames.err.toStdString();
    EXPECT_EQ(renames.out,
              "a.doc\tH_a.doc\trenamed\nx/a.doc\tx/H_a.doc\trenamed\n"
              "x/y/b.doc\tx/y/H_b.doc\trenamed\n");
}

}  // namespace
