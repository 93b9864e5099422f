/*
 * Runs real batches over temporary folders, undoes them from their journals and compares names,
 * bytes and messages with what was there before. The journal's text form is tested apart from
 * that, on bytes in memory: journalformat writes the lines and journalscan reads them back, whole,
 * cut short or damaged. The last test joins the two, killing a run in another process and undoing
 * it from the journal it left. The undo tests share the harness's window, run, undo, journals and
 * messages, so a run must come before the undo that takes its id from the store.
 */
#include "journal/Crc32.h"
#include "journal/JournalFormat.h"
#include "journal/JournalScan.h"
#include "platform/FileNameText.h"
#include "tests/support/RunHarness.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class UndoRunTest : public testing::Test, protected RunHarness {
protected:
    UndoRunTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        window.form.comment = QStringLiteral("dummy");
    }

    // Relies on runs() listing the newest run first. The undo state is not looked at, so a run
    // already undone can be asked for again; with no runs the id is empty.
    QString lastRunId() const {
        const QList<JournalRun> runs = journals.runs();
        return runs.isEmpty() ? QString() : runs.first().id;
    }

    RunOutcome undoLast() { return undo.run(lastRunId()); }

    TempFolder source;
    TempFolder destination;
};

TEST_F(UndoRunTest, UndoRemovesCreatedDummiesAndRestoresReplacedFiles) {
    // One of each kind of step: a.doc makes a new a.txt, while report.doc replaces this
    // report.txt. Together they are the 2 counted in the message below.
    const QByteArray own(50000, 'r');
    destination.addFile(QStringLiteral("report.txt"), own);
    for (const char* name : {"a.doc", "report.doc"}) source.addFile(QString::fromLatin1(name));
    run.run(window);
    ASSERT_EQ(destination.read(QStringLiteral("report.txt")), QByteArray("dummy\r\n"));

    EXPECT_EQ(undoLast(), RunOutcome::Complete);
    EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("report.txt")});
    EXPECT_EQ(destination.read(QStringLiteral("report.txt")), own);
    EXPECT_EQ(lastMessage(), QStringLiteral("元に戻しました（2 件）。"));
    EXPECT_EQ(messages.shown.last().title, QStringLiteral("元に戻す"));

    // Undone is undone: a second undo does nothing, and nothing is left to undo.
    messages.shown.clear();
    // A run undone whole is turned down without a message, unlike the refusals that have something
    // to tell the user.
    EXPECT_EQ(undoLast(), RunOutcome::NotStarted);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(journals.newestUndoable().has_value());
}

// Four dummies meet four fates: fine.txt is removed, gone.txt is already gone, and edited.txt and
// kept.txt stay because their bytes are no longer the run's. That gives the counts 1, 1 and 2 in
// the message.
TEST_F(UndoRunTest, UndoLeavesEverythingThatChangedSinceTheRunAndNamesIt) {
    destination.addFile(QStringLiteral("kept.txt"), "old");
    for (const char* name : {"edited.doc", "kept.doc", "gone.doc", "fine.doc"})
        source.addFile(QString::fromLatin1(name));
    run.run(window);
    destination.addFile(QStringLiteral("edited.txt"), "the user's own words");
    destination.addFile(QStringLiteral("kept.txt"), "edited after the run");
    QFile::remove(destination.filePath(QStringLiteral("gone.txt")));

    EXPECT_EQ(undoLast(), RunOutcome::Incomplete);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("edited.txt"), QStringLiteral("kept.txt")}));
    EXPECT_EQ(destination.read(QStringLiteral("edited.txt")), QByteArray("the user's own words"));
    EXPECT_EQ(destination.read(QStringLiteral("kept.txt")), QByteArray("edited after the run"));
    const QString text = lastMessage();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("元に戻しましたが、戻せないファイルがありました。")));
    // Every step counted once: the dummy the user removed is found undone already.
    EXPECT_TRUE(text.contains(QStringLiteral("戻した 1 件、すでに戻っていた 1 件、そのまま 2 件")));
    EXPECT_TRUE(text.contains(QStringLiteral("edited.txt：実行の後に変更されています")));
    // kept.txt replaced a file, so its line also says that the old file could not be put back:
    // doing so would overwrite the user's edit.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "kept.txt：置き換えたファイルを戻せません（ダミーが実行の後に変更されています）")));
    EXPECT_EQ(messages.shown.last().icon, MessageIcon::Warning);
}

TEST_F(UndoRunTest, UndoRenamesBackOnlyToAFreeName) {
    for (const char* name : {"a.doc", "b.doc", "README"}) source.addFile(QString::fromLatin1(name));
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("R");
    run.run(window);
    ASSERT_EQ(source.entries(), (QStringList{QStringLiteral("R_README"), QStringLiteral("R_a.doc"),
                                             QStringLiteral("R_b.doc")}));
    // Takes the old name of R_b.doc after the run, so renaming back would destroy this file. Only
    // that step is left alone; the other two still go back.
    source.addFile(QStringLiteral("b.doc"), "a newcomer");

    EXPECT_EQ(undoLast(), RunOutcome::Incomplete);
    // The order is by character code: E sorts before the underscore, and capitals before small
    // letters.
    EXPECT_EQ(source.entries(), (QStringList{QStringLiteral("README"), QStringLiteral("R_b.doc"),
                                             QStringLiteral("a.doc"), QStringLiteral("b.doc")}));
    EXPECT_EQ(source.read(QStringLiteral("b.doc")), QByteArray("a newcomer"));
    EXPECT_TRUE(lastMessage().contains(
        QStringLiteral("R_b.doc：元の名前がほかのファイルに使われています")));
}

// Old Japanese discs carry code page 932 names; a name in no encoding is left alone.
TEST_F(UndoRunTest, NamesThatAreNotUtf8AreComposedFromCodePage932AndUndoneToTheirBytes) {
    const QByteArray sjisName = "\x83\x65\x83\x58\x83\x67.doc";  // テスト.doc
    // 0x81 cannot start a UTF-8 character, and in code page 932 it opens a pair that a full stop
    // cannot complete, so both readings fail.
    const QByteArray unreadable = "bad\x81.doc";
    source.addFileNamed(sjisName, "s");
    source.addFileNamed(unreadable, "u");
    source.addFileNamed("a.doc", "a");
    const QList<QByteArray> before = source.entryBytes();

    run.run(window);
    // The new name is written in UTF-8, three bytes to each of the three characters, though the
    // source name had two. The unreadable name gets no dummy.
    EXPECT_EQ(destination.entryBytes(),
              (QList<QByteArray>{"a.txt", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.txt"}));
    EXPECT_TRUE(lastMessage().contains(u"：ファイル名の文字コードを読めません"));
    // Complete, because the file that was skipped never became a step of the run.
    EXPECT_EQ(undoLast(), RunOutcome::Complete);

    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = QStringLiteral("R");
    run.run(window);
    EXPECT_EQ(
        source.entryBytes(),
        (QList<QByteArray>{"R_a.doc", "R_\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.doc", unreadable}));
    EXPECT_EQ(undoLast(), RunOutcome::Complete);
    // Compared as bytes: a name put back in UTF-8 would look the same as text and still be another
    // name on disk.
    EXPECT_EQ(source.entryBytes(), before);
}

TEST_F(UndoRunTest, CancelledUndoStaysUndoableAndFinishesLater) {
    for (int i = 0; i < 6; ++i) source.addFile(QStringLiteral("f%1.doc").arg(i));
    run.run(window);
    // Starts the count afresh, so that yield 1 belongs to the undo and not to the run before it.
    events.count = 0;
    events.onYield = [this](int count) {
        if (count == 1) progress.cancel();
    };
    EXPECT_EQ(undoLast(), RunOutcome::Stopped);
    // Two of the six steps were undone before the cancel took hold.
    EXPECT_EQ(destination.entries().size(), 4);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("元に戻すのを中止しました。")));
    events.onYield = nullptr;
    ASSERT_TRUE(journals.newestUndoable().has_value());
    // The second undo goes through all six steps again, removing the four dummies left and finding
    // two already gone, as the message counts.
    EXPECT_EQ(undoLast(), RunOutcome::Complete);
    EXPECT_TRUE(destination.entries().isEmpty());
    EXPECT_EQ(lastMessage(),
              QStringLiteral("元に戻しました（戻した 4 件、すでに戻っていた 2 件）。"));
}

// Names go into lines percent-encoded as Qt encodes them, leaving "/" as it is, and every line
// ends with the checksum of what precedes it.
TEST(JournalFormat, NamesArePercentEncodedBytes) {
    // Covers a space, the percent sign itself, a slash, bytes that are not UTF-8 and a character
    // that takes two UTF-16 units. An encoded space becomes %20, so a plain space can only divide
    // the fields of a line.
    const QString names[] = {
        QStringLiteral("plain-name_1.txt"),          QStringLiteral("名前 1.txt"),
        QStringLiteral("100% (copy)+é.doc"),         QStringLiteral("a/b"),
        filenametext::fromBytes("\x83\x65\xFF.doc"), QString::fromUcs4(U"\U00010080 x"),
    };
    for (const QString& name : names) {
        // The line starts with a byte of its own to show that the checksum covers only the record
        // appended, not what the buffer already held.
        QByteArray line("x");
        journalformat::appendCreateLine(line, name);
        const QByteArray text = "create " + filenametext::toBytes(name).toPercentEncoding("/");
        // The checksum is taken without the space before it and padded to eight hex digits, so its
        // width is fixed even when the value has leading zeros.
        EXPECT_EQ(line, 'x' + text + ' ' +
                            QByteArray::number(crc32(text), 16).rightJustified(8, '0') + '\n')
            << qPrintable(name);
    }
}

// The buffer reads the caller's array in place, so the array must outlive it. The caller owns the
// buffer.
QBuffer* bufferOf(QByteArray& bytes) {
    auto* buffer = new QBuffer(&bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// A journal of three steps as a run writes it, up to but without its finished line.
QByteArray threeSteps() {
    QByteArray bytes = journalformat::header(NameMode::Dummy, {QStringLiteral("/src/"), {}},
                                             {QStringLiteral("/dst/"), FolderIdentity{7, 9}},
                                             QDateTime(QDate(2026, 12, 22), QTime(16, 40)));
    // The folder and content lines are not steps; the create step after them is read back with
    // both.
    journalformat::appendFolderLine(bytes, {QStringLiteral("/dst/"), FolderIdentity{7, 9}});
    journalformat::appendContentLine(bytes, QByteArray("a b\r\n"));
    journalformat::appendCreateLine(bytes, u"名前 1.txt");
    // The failed line takes back the create before it, so the four actions written here read as
    // three steps: create, rename and replace.
    journalformat::appendCreateLine(bytes, u"taken.txt");
    journalformat::appendFailedLine(bytes, u"taken.txt");
    journalformat::appendRenameLine(bytes, u"x", u"y");
    journalformat::appendReplaceLine(bytes, u"old 1.txt", u".tmp", 1234567890123456789,
                                     "old bytes");
    return bytes;
}

TEST(JournalFormat, ACrashedJournalReadsUpToItsLastWholeRecord) {
    // The last record has neither checksum nor newline, and only zeros follow it to the end. That
    // reads as a crash's tail, so the run is unfinished but not damaged.
    QByteArray bytes = threeSteps() + "create cut" + QByteArray(100, '\0');
    std::unique_ptr<QBuffer> device(bufferOf(bytes));
    const std::optional<JournalRun> run = journalscan::steps(*device);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->version, 2);
    EXPECT_EQ(run->sourceFolder, QStringLiteral("/src/"));
    EXPECT_EQ(run->destinationFolders, QStringList{QStringLiteral("/dst/")});
    EXPECT_EQ(run->destination.identity, (FolderIdentity{7, 9}));
    EXPECT_EQ(run->started, QDateTime(QDate(2026, 12, 22), QTime(16, 40)));
    EXPECT_FALSE(run->finished);
    EXPECT_FALSE(run->damaged);
    ASSERT_EQ(run->steps.size(), 3);
    EXPECT_EQ(run->steps[0].name, QStringLiteral("名前 1.txt"));
    EXPECT_EQ(run->steps[0].folder, QStringLiteral("/dst/"));
    EXPECT_EQ(run->steps[0].content, QByteArray("a b\r\n"));
    EXPECT_EQ(run->steps[1].kind, JournalStep::Kind::Rename);
    EXPECT_EQ(run->steps[2].oldModified, 1234567890123456789);
    // Old bytes are fetched from the device for one step at a time, so the device must still be
    // open after the steps are read.
    EXPECT_EQ(journalscan::oldContent(*device, *run, run->steps[2]), QByteArray("old bytes"));
    EXPECT_EQ(journalscan::summary(*device, true)->stepCount, 3);

    // An unknown version gives no run at all, rather than one with no steps.
    QByteArray other("brindle-journal 3\n");
    EXPECT_FALSE(journalscan::steps(*std::unique_ptr<QBuffer>(bufferOf(other))).has_value());
}

// A finished journal is summed up from its head and its last line alone.
TEST(JournalFormat, AFinishedJournalIsSummedUpFromItsTail) {
    QByteArray bytes = threeSteps() + journalformat::finishedLine(3, 1, 1);
    std::unique_ptr<QBuffer> device(bufferOf(bytes));
    const std::optional<JournalRun> run = journalscan::summary(*device, false);
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(run->finished);
    EXPECT_EQ(run->stepCount, 3);
    EXPECT_EQ(run->replaceCount, 1);
    // The counts above are those given to finishedLine; no step was gathered to reach them.
    EXPECT_TRUE(run->steps.isEmpty());
}

// Damage stops the steps where it begins, and says so: a flipped byte, a record cut where no
// crash cuts one (nothing follows it), a zero byte with records behind it.
TEST(JournalFormat, DamageEndsTheStepsAndMarksTheRun) {
    const QByteArray whole = threeSteps() + journalformat::finishedLine(3, 1, 1);
    const qsizetype rename = whole.indexOf("rename x");
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype steps;
    };
    QByteArray flipped = whole;
    // Seven characters past the start of "rename x" stands the x. As z the line is still well
    // formed, and only its checksum betrays it.
    flipped[rename + 7] = 'z';
    QByteArray zero = whole;
    zero[rename + 7] = '\0';
    // One step stands before the rename, since the create of taken.txt was taken back. Cutting
    // five bytes removes the newline and half the checksum of the finished line, so all three
    // steps survive but the run no longer counts as finished.
    const Case cases[] = {
        {"flipped byte", flipped, 1},
        {"cut last line", whole.chopped(5), 3},
        {"zero byte", zero, 1},
    };
    // Copied, since bufferOf needs an array it may point into and the cases are const.
    for (Case c : cases) {
        std::unique_ptr<QBuffer> device(bufferOf(c.bytes));
        const std::optional<JournalRun> run = journalscan::steps(*device);
        ASSERT_TRUE(run.has_value()) << c.what;
        EXPECT_TRUE(run->damaged) << c.what;
        EXPECT_FALSE(run->finished) << c.what;
        EXPECT_EQ(run->steps.size(), c.steps) << c.what;
    }
}

// Journals written before checksums are read as they were.
TEST(JournalFormat, AVersionOneJournalStillReads) {
    // Version 1 lines end without a checksum, and the undone mark stands in the journal itself.
    // The replace line carries its old bytes in base64 and no modification time.
    QByteArray bytes(
        "brindle-journal 1\nstarted 2026-12-22T16:40:00\nmode dummy\nsource /src/\n"
        "folder /dst/\ncontent YQ==\ncreate a.txt\nreplace b.txt .t b2xk\nfinished\n"
        "undone 2026-12-22T16:45:00\n");
    std::unique_ptr<QBuffer> device(bufferOf(bytes));
    const std::optional<JournalRun> run = journalscan::steps(*device);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->version, 1);
    EXPECT_TRUE(run->finished);
    EXPECT_TRUE(run->undone());
    ASSERT_EQ(run->steps.size(), 2);
    EXPECT_EQ(journalscan::oldContent(*device, *run, run->steps[1]), QByteArray("old"));
}

TEST_F(UndoRunTest, TheStoreKeepsTheNewestRunsAndMarksUndoneOnes) {
    source.addFile(QStringLiteral("a.doc"));
    // A run that changes nothing leaves no journal.
    window.form.comment = QStringLiteral("same");
    // The second run finds the dummy already holding the same bytes, so it has no step to record.
    run.run(window);
    run.run(window);
    EXPECT_EQ(journals.runs().size(), 1);
    // A new comment each round makes each run replace a.txt and so leave a journal. With the first
    // run that makes three more than the store keeps, and the oldest three must go.
    for (int i = 0; i < JournalStore::kKeptRuns + 2; ++i) {
        window.form.comment = QString::number(i);
        run.run(window);
    }
    // Nor does it take an older run out of a full history.
    run.run(window);
    const QList<JournalRun> runs = journals.runs();
    ASSERT_EQ(runs.size(), JournalStore::kKeptRuns);
    // Strictly falling ids also show that no two runs share one, even when they follow each other
    // at once.
    for (qsizetype i = 1; i < runs.size(); ++i) EXPECT_GT(runs[i - 1].id, runs[i].id);
    EXPECT_EQ(runs.first().stepCount, 1);
    EXPECT_TRUE(runs.first().finished);
    // Marking a run undone moves newestUndoable() on to the next one but keeps the journal file,
    // as the count below shows.
    EXPECT_TRUE(journals.markUndone(runs.first().id, UndoState::Whole, 0));
    EXPECT_EQ(journals.newestUndoable()->id, runs[1].id);
    EXPECT_EQ(QDir(journalFolder.path()).entryList({QStringLiteral("*.journal")}).size(),
              JournalStore::kKeptRuns);
}

// Kills a real run at a moment it did not choose, then undoes it from its journal.
class KilledRunTest : public UndoRunTest, public testing::WithParamInterface<NameMode> {};

TEST_P(KilledRunTest, UndoAfterAKilledRunRestoresExactlyWhatWasDone) {
    // Enough files that the run is still going when the kill comes. The zero-padded numbers make
    // name order the same as number order.
    constexpr int kFiles = 50000;
    for (int i = 0; i < kFiles; ++i)
        QFile(source.filePath(QStringLiteral("f%1.doc").arg(i, 5, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    const QStringList before = source.entries();
    const bool rename = GetParam() == NameMode::Rename;
    // A rename changes the source folder in place; dummies appear in the destination.
    const QString watched = rename ? source.path() : destination.path();

    QProcess child;
    child.start(QStringLiteral(BRINDLE_CRASHING_RUN),
                {rename ? QStringLiteral("rename") : QStringLiteral("dummy"), source.path(),
                 destination.path(), journalFolder.path()});
    ASSERT_TRUE(child.waitForStarted());
    // Somewhere after the first thousand steps, at no fixed point: the run takes the files in
    // name order, so one file's new name tells how far it is, sooner than a listing of them all.
    const int target = 1000 + int(QRandomGenerator::global()->bounded(kFiles / 2));
    // A target of 1234 gives 01234, so the file waited for is R_f01234.doc or f01234.txt. The
    // highest target is 25999, which leaves nearly half the files still to do.
    const QString number = QStringLiteral("%1").arg(target, 5, 10, QLatin1Char('0'));
    const QString reached = rename ? source.filePath(QStringLiteral("R_f%1.doc").arg(number))
                                   : destination.filePath(QStringLiteral("f%1.txt").arg(number));
    // Renamed files share their folder with those not reached yet, so they are picked out by their
    // head. In the destination everything counts except the two entries "." and "..", which QDir
    // includes.
    const auto changed = [&] {
        const QDir dir(watched);
        return rename ? int(dir.entryList({QStringLiteral("R_*")}, QDir::Files).size())
                      : int(dir.count()) - 2;
    };
    while (child.state() == QProcess::Running && !QFileInfo::exists(reached)) QThread::msleep(1);
    ASSERT_EQ(child.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(child.processId()), SIGKILL);
    // The process must be gone before the store is asked, because newestUndoable() passes over a
    // run that is still live.
    ASSERT_TRUE(child.waitForFinished());

    const std::optional<JournalRun> journal = journals.newestUndoable();
    ASSERT_TRUE(journal.has_value());
    EXPECT_FALSE(journal->finished);
    // A step is recorded before its file is touched, so the journal may be ahead of the folder but
    // must not be behind it: a change without a record could not be undone.
    EXPECT_GE(journal->stepCount, changed());
    EXPECT_EQ(undo.run(journal->id), RunOutcome::Complete);
    // Only the start is fixed, as the counts depend on the moment of the kill; a step recorded but
    // not carried out is found already undone.
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("元に戻しました（")))
        << lastMessage().toStdString();
    EXPECT_EQ(source.entries(), before);
    EXPECT_TRUE(destination.entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, KilledRunTest,
                         testing::Values(NameMode::Dummy, NameMode::Rename),
                         [](const testing::TestParamInfo<NameMode>& info) {
                             // Names each instance after its mode instead of an index. GoogleTest
                             // accepts only letters, digits and underscores here.
                             return info.param == NameMode::Rename ? std::string("Rename")
                                                                   : std::string("Dummy");
                         });

}  // namespace
