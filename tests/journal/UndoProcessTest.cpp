// Undo against runs and undos in other processes: one that goes on beside it, one killed at
// a moment it did not choose, and one over a journal of a gigabyte.

#include "tests/support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class UndoProcessTest : public testing::Test, protected RunHarness {
protected:
    UndoProcessTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        window.form.comment = QStringLiteral("dummy");
    }

    static void addEmptyFiles(TempFolder& folder, int count) {
        for (int i = 0; i < count; ++i)
            QFile(folder.filePath(QStringLiteral("f%1.doc").arg(i, 5, 10, QLatin1Char('0'))))
                .open(QIODevice::WriteOnly);
    }

    // Starts an undo of run id in a process of its own.
    void startUndo(QProcess& child, const QString& id) {
        child.start(QStringLiteral(BRINDLE_CRASHING_RUN),
                    {QStringLiteral("undo"), journalFolder.path(), id});
        ASSERT_TRUE(child.waitForStarted());
    }

    TempFolder source;
    TempFolder destination;
};

// A run in another process goes on to its end while an undo is asked for beside it; the undo
// is refused and, once the run has ended, undoes it exactly.
TEST_F(UndoProcessTest, AnUndoBesideALiveRunIsRefusedAndTheRunCompletes) {
    constexpr int kFiles = 30000;
    addEmptyFiles(source, kFiles);
    QProcess child;
    child.start(QStringLiteral(BRINDLE_CRASHING_RUN),
                {QStringLiteral("dummy"), source.path(), destination.path(), journalFolder.path()});
    ASSERT_TRUE(child.waitForStarted());
    while (child.state() == QProcess::Running && destination.entries().size() < 1000)
        QThread::msleep(2);
    ASSERT_EQ(child.state(), QProcess::Running) << "the run ended before the undo was asked for";

    const QList<JournalRun> runs = journals.runs();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs.first().live);
    EXPECT_FALSE(journals.newestUndoable().has_value());
    EXPECT_EQ(undo.run(runs.first().id), RunOutcome::NotStarted);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("この実行はまだ終わっていません")));

    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(destination.entries().size(), kFiles);
    EXPECT_EQ(undo.run(runs.first().id), RunOutcome::Complete);
    EXPECT_TRUE(destination.entries().isEmpty());
}

// Twenty undos killed at random moments, each followed by another undo: the files come back
// exactly, replaced ones byte for byte, and no temporary file stays behind.
TEST_F(UndoProcessTest, AnUndoKilledAtAnyMomentIsCompletedByTheNext) {
    constexpr int kFiles = 1500;
    constexpr int kReplaced = 40;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const bool rename = round % 2 == 1;
        TempFolder from;
        TempFolder to;
        addEmptyFiles(from, kFiles);
        for (int i = 0; i < kReplaced; ++i)
            to.addFile(QStringLiteral("f%1.txt").arg(i * 7, 5, 10, QLatin1Char('0')),
                       QByteArray(1000 + i, char('a' + i % 26)));
        const QList<QByteArray> sourceBefore = from.entryBytes();
        const QList<QByteArray> destinationBefore = to.entryBytes();
        QList<QByteArray> contentsBefore;
        for (const QString& name : to.entries()) contentsBefore << to.read(name);
        window.setMode(rename ? NameMode::Rename : NameMode::Dummy);
        window.form.addHead = int(rename);
        window.form.head = QStringLiteral("R");
        window.form.sourceFolder = from.path();
        window.form.destinationFolder = to.path();
        ASSERT_EQ(run.run(window), RunOutcome::Complete);
        const QString id = journals.runs().first().id;

        QProcess child;
        startUndo(child, id);
        QThread::usleep(QRandomGenerator::global()->bounded(20000, 140000));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());

        const RunOutcome again = undo.run(id);
        EXPECT_TRUE(again == RunOutcome::Complete ||
                    (again == RunOutcome::NotStarted &&
                     journals.summary(id)->undoState == UndoState::Whole))
            << lastMessage().toStdString();
        EXPECT_EQ(from.entryBytes(), sourceBefore);
        EXPECT_EQ(to.entryBytes(), destinationBefore);
        QList<QByteArray> contents;
        for (const QString& name : to.entries()) contents << to.read(name);
        EXPECT_EQ(contents, contentsBefore);
    }
}

// A run over a whole tree, killed at a moment it did not choose, is undone to the last folder
// it made.
TEST_F(UndoProcessTest, AKilledRunOverATreeIsUndoneWithItsFolders) {
    for (int f = 0; f < 40; ++f)
        for (int i = 0; i < 500; ++i) {
            const QString folder = source.filePath(QStringLiteral("d%1/e%2").arg(f / 8).arg(f));
            QDir().mkpath(folder);
            QFile(folder + QStringLiteral("/f%1.doc").arg(i)).open(QIODevice::WriteOnly);
        }
    QProcess child;
    child.start(QStringLiteral(BRINDLE_CRASHING_RUN),
                {QStringLiteral("tree"), source.path(), destination.path(), journalFolder.path()});
    ASSERT_TRUE(child.waitForStarted());
    // Somewhere after the first folders, at no fixed point.
    const int target = 2 + int(QRandomGenerator::global()->bounded(20));
    while (
        child.state() == QProcess::Running &&
        !QDir(destination.filePath(QStringLiteral("d%1/e%2").arg(target / 8).arg(target))).exists())
        QThread::msleep(2);
    ASSERT_EQ(child.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());

    const std::optional<JournalRun> journal = journals.newestUndoable();
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(undo.run(journal->id), RunOutcome::Complete) << lastMessage().toStdString();
    EXPECT_TRUE(destination.entries().isEmpty());
}

// A journal of a gigabyte (replaced files of 16 MiB) is undone without holding it in memory.
TEST_F(UndoProcessTest, AJournalOfAGigabyteIsUndoneInLittleMemory) {
#ifdef BRINDLE_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
    constexpr int kFiles = 48;
    QByteArray bytes(16 << 20, '\0');
    for (int i = 0; i < kFiles; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              bytes.size() / 4);
        source.addFile(QStringLiteral("f%1.doc").arg(i));
        destination.addFile(QStringLiteral("f%1.txt").arg(i), bytes);
    }
    ASSERT_EQ(run.run(window), RunOutcome::Complete);
    const QString id = journals.runs().first().id;
    ASSERT_GT(QFileInfo(journalFolder.path() + u'/' + id + QStringLiteral(".journal")).size(),
              qint64(1) << 30);
    bytes.clear();

    QProcess child;
    startUndo(child, id);
    ASSERT_TRUE(child.waitForFinished(300000));
    const QList<QByteArray> result = child.readAllStandardOutput().trimmed().split(' ');
    ASSERT_EQ(result.size(), 2) << child.readAllStandardError().toStdString();
    EXPECT_EQ(result[0], "0") << child.readAllStandardError().toStdString();
    EXPECT_LT(result[1].toLongLong(), 64 * 1024) << "peak resident KiB";
    EXPECT_EQ(destination.read(QStringLiteral("f47.txt")).size(), 16 << 20);
}

}  // namespace
