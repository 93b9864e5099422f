#include "journal/JournalStore.h"
#include "naming/BatchRun.h"
#include "platform/CodePage932.h"
#include "platform/PosixFileSystem.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace Qt::StringLiterals;

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// brindle-batch as a script runs it, with its own state and configuration folders.
class BatchCommandTest : public testing::Test {
protected:
    BatchCommandTest() { writeSettings("[ValueSection]\r\nOption8=True\r\n"); }

    Result batch(QStringList arguments) {
        arguments.prepend(settings);
        arguments.prepend(u"--settings"_s);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_STATE_HOME"_s, state.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, state.filePath(u"config"_s));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(BRINDLE_BATCH_PATH), arguments);
        if (!process.waitForFinished(60000)) ADD_FAILURE() << "brindle-batch did not end";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
    Result dryRun(const QString& mode) {
        return batch({u"--dry-run"_s, u"--source"_s, source.path(), u"--destination"_s,
                      destination.path(), u"--mode"_s, mode});
    }
    void writeSettings(const QByteArray& bytes) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray withHead(const QString& head) {
        return "[TextSection]\r\nHead=" + codepage932::encode(head) +
               "\r\nComment=c\r\n[ValueSection]\r\nOption1=1\r\nOption8=True\r\n";
    }

    TempFolder source;
    TempFolder destination;
    TempFolder state;
    const QString settings = state.filePath(u"Brindle.ini"_s);
};

TEST_F(BatchCommandTest, ADryRunPrintsOneLinePerFileWithItsVerdictAndTouchesNothing) {
    const QString tooLong = QString(250, u'L') + u".doc";
    writeSettings(withHead(u"H"_s));
    for (const QString& name :
         {u"ok.doc"_s, u"same.doc"_s, u"other.doc"_s, u"m.doc"_s, u"m.xls"_s, u"dir.doc"_s,
          u"Case.doc"_s, u"case.xls"_s, u"\u00E9.doc"_s, u"e\u0301.xls"_s, tooLong})
        source.addFile(name);
    source.addFileNamed("bad\x81.doc");  // reads as neither UTF-8 nor code page 932
    destination.addFile(u"H_same.txt"_s, "c\r\n");
    destination.addFile(u"H_other.txt"_s, "the user's own");
    QDir(destination.path()).mkdir(u"H_dir.txt"_s);
    const QList<QByteArray> before = destination.entryBytes();

    const Result result = dryRun(u"dummy"_s);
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
        "m.doc\tH_m.txt\tmerges\n"
        "m.xls\tH_m.txt\tmerges\n"
        "ok.doc\tH_ok.txt\tok\n"
        "other.doc\tH_other.txt\treplaces\n"
        "same.doc\tH_same.txt\tunchanged\n"
        "\xC3\xA9.doc\tH_\xC3\xA9.txt\tform-clash\n";
    EXPECT_EQ(result.out.toStdString(), expected.toStdString());
    EXPECT_TRUE(result.err.contains("12 件："));
    EXPECT_EQ(destination.entryBytes(), before);
    EXPECT_FALSE(QDir(state.filePath(u"Brindle"_s)).exists()) << "a dry run keeps no journal";
}

TEST_F(BatchCommandTest, ADryRunOfRenamesOrdersChainsAndShowsHiddenNames) {
    writeSettings(withHead(u"R"_s));
    for (const char* name : {"a.doc", "R_a.doc", "b.doc"})
        source.addFile(QString::fromLatin1(name));
    QDir(source.path()).mkdir(u"R_b.doc"_s);
    Result result = dryRun(u"rename"_s);
    EXPECT_EQ(result.out,
              "a.doc\tR_a.doc\tchain\n"
              "b.doc\tR_b.doc\texists\n"
              "R_a.doc\tR_R_a.doc\tok\n");
    EXPECT_EQ(result.status, 1);

    writeSettings(withHead(u"."_s));
    result = dryRun(u"rename"_s);
    EXPECT_EQ(result.out,
              "a.doc\t._a.doc\thidden\n"
              "b.doc\t._b.doc\thidden\n"
              "R_a.doc\t._R_a.doc\thidden\n");
    EXPECT_EQ(result.status, 0) << "a hidden name is worth a look, not a skip";
}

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
        if (!c.settings.isNull()) writeSettings(c.settings);
        const Result result = batch(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        if (c.status == 2) {
            EXPECT_TRUE(result.err.startsWith("brindle-batch: "));
        }
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    // The second case met the first one's dummy, identical: done again, nothing skipped.
    EXPECT_EQ(destination.entries(), QStringList{u"a.txt"_s});

    const Result unreadable = batch({u"--settings"_s, missing, u"--source"_s, source.path(),
                                     u"--destination"_s, destination.path()});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_TRUE(unreadable.err.contains(missing.toUtf8()));

    destination.addFile(u"b.txt"_s);
    QDir(destination.path()).mkdir(u"c.txt"_s);
    source.addFile(u"c.doc"_s);
    EXPECT_EQ(batch({u"--source"_s, source.path(), u"--destination"_s, destination.path()}).status,
              1);
}

TEST_F(BatchCommandTest, ARunShowsInTheHistoryAndUndoRestoresTheFolderExactly) {
    writeSettings(withHead(u"R"_s));
    for (const char* name : {"a.doc", "R_a.doc", "b.doc"})
        source.addFile(QString::fromLatin1(name), name);
    const QStringList before = source.entries();

    // Relative folders, as typed in a shell: the journal must still find them from elsewhere.
    const Result run = [&] {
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
    EXPECT_EQ(source.entries(), (QStringList{u"R_R_a.doc"_s, u"R_a.doc"_s, u"R_b.doc"_s}));

    const Result history = batch({u"--history"_s});
    EXPECT_EQ(history.status, 0);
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
    EXPECT_TRUE(batch({u"--history"_s}).out.isEmpty());
    EXPECT_EQ(batch({u"--undo"_s}).status, 2) << "nothing is left to undo";
}

// Killed at a moment it did not choose, a command-line run is undone exactly as far as it went.
TEST_F(BatchCommandTest, AKilledRunIsUndoneExactly) {
    constexpr int kFiles = 50000;
    for (int i = 0; i < kFiles; ++i)
        QFile(source.filePath(u"f%1.doc"_s.arg(i, 5, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    const QStringList before = source.entries();
    writeSettings(withHead(u"R"_s));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_STATE_HOME"_s, state.path());
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(BRINDLE_BATCH_PATH), {u"--settings"_s, settings, u"--source"_s,
                                                     source.path(), u"--mode"_s, u"rename"_s});
    ASSERT_TRUE(child.waitForStarted());
    const int target = 1000 + int(QRandomGenerator::global()->bounded(kFiles / 2));
    const auto renamed = [&] {
        return int(QDir(source.path()).entryList({u"R_*"_s}, QDir::Files).size());
    };
    while (child.state() == QProcess::Running && renamed() < target) QThread::msleep(5);
    ASSERT_EQ(child.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(child.processId()), SIGKILL);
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
        JournalStore journals(state.filePath(u"Brindle/runs"_s));
        BatchRun(BatchServices{progress, messages, events, files, journals, japaneseDateFormats()})
            .run(window);
    }
    ASSERT_EQ(destination.read(u"a.txt"_s), "\r\n");
    const Result undone = batch({u"--undo"_s});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(destination.read(u"a.txt"_s), "the user's own");
}

// What undo refuses, the command line refuses with status 2, changing nothing: a run that goes
// on in the window, a second run into the folder it writes, a run whose folder is missing.
TEST_F(BatchCommandTest, RefusedUndosAndRunsExitWithTwo) {
    source.addFile(u"a.doc"_s);
    JournalStore journals(state.filePath(u"Brindle/runs"_s));
    QString error;
    std::unique_ptr<RunJournal> live =
        journals.begin(NameMode::Dummy, source.path(), destination.path(), &error);
    ASSERT_TRUE(live) << error.toStdString();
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
    live->finish();
    live.reset();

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

}  // namespace
