// Undo where more than one run, or more than one process, meets the same files.

#include "naming/NameComposition.h"
#include "tests/support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class UndoSafetyTest : public testing::Test, protected RunHarness {
protected:
    UndoSafetyTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
    }

    // Runs with this comment and gives the new run's id.
    QString runWith(const QString& comment) {
        window.form.comment = comment;
        run.run(window);
        return journals.runs().first().id;
    }

    QString journalPath(const QString& id) const {
        return journalFolder.path() + u'/' + id + QStringLiteral(".journal");
    }

    UndoState stateOf(const QString& id) const { return journals.summary(id)->undoState; }

    TempFolder source;
    TempFolder destination;
};

// Run A replaces the user's notes.txt, run B replaces A's dummy. Whatever order the user
// undoes them in, the user's bytes and time come back, and no run is given up.
TEST_F(UndoSafetyTest, TwoRunsOverOneFileComeBackInEitherOrder) {
    for (const bool newerFirst : {true, false}) {
        SCOPED_TRACE(newerFirst ? "B then A" : "A then B");
        const QByteArray own("the user's own notes");
        const QString notes = destination.addFile(QStringLiteral("notes.txt"), own);
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime written(QDate(2019, 4, 1), QTime(9, 30, 15, 250));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        source.addFile(QStringLiteral("notes.doc"));
        const QString a = runWith(QStringLiteral("A"));
        const QString b = runWith(QStringLiteral("B"));
        ASSERT_EQ(destination.read(QStringLiteral("notes.txt")), QByteArray("B\r\n"));

        if (!newerFirst) {
            messages.shown.clear();
            EXPECT_EQ(undo.run(a), RunOutcome::NotStarted);
            EXPECT_TRUE(lastMessage().contains(QStringLiteral("先に %1 の実行を元に戻してください")
                                                   .arg(UndoRun::describe(*journals.summary(b)))))
                << lastMessage().toStdString();
            EXPECT_EQ(destination.read(QStringLiteral("notes.txt")), QByteArray("B\r\n"));
            EXPECT_EQ(stateOf(a), UndoState::None);
        }
        EXPECT_EQ(undo.run(b), RunOutcome::Complete);
        EXPECT_EQ(destination.read(QStringLiteral("notes.txt")), QByteArray("A\r\n"));
        EXPECT_EQ(undo.run(a), RunOutcome::Complete);
        EXPECT_EQ(destination.read(QStringLiteral("notes.txt")), own);
        EXPECT_EQ(QFileInfo(notes).lastModified(), written);
        EXPECT_EQ(stateOf(a), UndoState::Whole);
        EXPECT_EQ(stateOf(b), UndoState::Whole);
        EXPECT_FALSE(journals.newestUndoable().has_value());
        QFile::remove(notes);
    }
}

// A run whose journal is still being written is not touched: not undone, not taken for the
// newest run, and no second run writes into its folder.
TEST_F(UndoSafetyTest, ALiveRunIsOffLimits) {
    window.form.comment = QStringLiteral("older");
    source.addFile(QStringLiteral("a.doc"));
    run.run(window);
    const QString older = journals.runs().first().id;
    QString error;
    std::unique_ptr<RunJournal> live =
        journals.begin(NameMode::Dummy, source.path(), destination.path(), &error);
    ASSERT_TRUE(live) << error.toStdString();
    const QByteArray content = DummyContent(QStringLiteral("live"));
    ASSERT_TRUE(live->willCreate(withFolderSeparator(destination.path()), QStringLiteral("b.txt"),
                                 content));
    destination.addFile(QStringLiteral("b.txt"), content);
    const JournalRun liveRun = journals.runs().first();
    ASSERT_TRUE(liveRun.live);

    EXPECT_EQ(journals.newestUndoable()->id, older);
    messages.shown.clear();
    EXPECT_EQ(undo.run(liveRun.id), RunOutcome::NotStarted);
    EXPECT_EQ(lastMessage(), QStringLiteral("この実行はまだ終わっていません。"
                                            "終わってから元に戻してください。"));
    EXPECT_TRUE(destination.exists(QStringLiteral("b.txt")));

    source.addFile(QStringLiteral("c.doc"));
    EXPECT_EQ(run.run(window), RunOutcome::NotStarted);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("別の実行"))) << lastMessage().toStdString();
    EXPECT_FALSE(destination.exists(QStringLiteral("c.txt")));

    live->finish();
    live.reset();
    EXPECT_EQ(undo.run(liveRun.id), RunOutcome::Complete);
    EXPECT_FALSE(destination.exists(QStringLiteral("b.txt")));
}

// Steps left alone keep the run in the history, partly undone, to be undone again later.
TEST_F(UndoSafetyTest, ARunIsMarkedUndoneOnlyWhenAllOfItIs) {
    source.addFile(QStringLiteral("a.doc"));
    source.addFile(QStringLiteral("b.doc"));
    const QString id = runWith(QStringLiteral("dummy"));
    destination.addFile(QStringLiteral("a.txt"), "edited");

    EXPECT_EQ(undo.run(id), RunOutcome::Incomplete);
    const std::optional<JournalRun> partly = journals.summary(id);
    EXPECT_EQ(partly->undoState, UndoState::Partly);
    EXPECT_EQ(partly->leftAlone, 1);
    EXPECT_EQ(journals.newestUndoable()->id, id);

    destination.addFile(QStringLiteral("a.txt"), "dummy\r\n");
    EXPECT_EQ(undo.run(id), RunOutcome::Complete);
    EXPECT_EQ(stateOf(id), UndoState::Whole);
    EXPECT_TRUE(destination.entries().isEmpty());
}

// A dummy goes only while it holds exactly the bytes the run wrote.
TEST_F(UndoSafetyTest, ADummyTheUserEmptiedOrCutShortStays) {
    for (const char* name : {"emptied.doc", "cut.doc", "longer.doc"})
        source.addFile(QString::fromLatin1(name));
    const QString id = runWith(QStringLiteral("a comment"));
    destination.addFile(QStringLiteral("emptied.txt"), "");
    destination.addFile(QStringLiteral("cut.txt"), "a com");
    destination.addFile(QStringLiteral("longer.txt"), "a comment\r\nand more");

    EXPECT_EQ(undo.run(id), RunOutcome::Incomplete);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("cut.txt"), QStringLiteral("emptied.txt"),
                           QStringLiteral("longer.txt")}));
}

// A folder that is missing, is no folder or is another folder than the run's leaves the run
// exactly as it was, until the real one is back.
TEST_F(UndoSafetyTest, AMissingOrOtherFolderForfeitsNothing) {
    for (const NameMode mode : {NameMode::Dummy, NameMode::Rename}) {
        const bool rename = mode == NameMode::Rename;
        SCOPED_TRACE(rename ? "rename" : "dummy");
        TempFolder media;
        const QString folder = media.path() + QStringLiteral("/disc");
        ASSERT_TRUE(QDir().mkpath(folder));
        // The folder the run wrote into: the source of a rename, the destination of dummies.
        QFile((rename ? folder : source.path()) + QStringLiteral("/a.doc"))
            .open(QIODevice::WriteOnly);
        window.setMode(mode);
        window.form.addHead = int(rename);
        window.form.head = QStringLiteral("R");
        if (rename)
            window.form.sourceFolder = folder;
        else
            window.form.destinationFolder = folder;
        const QString id = runWith(QStringLiteral("dummy"));
        const QString away = media.path() + QStringLiteral("/away");
        const QString word = rename ? QStringLiteral("リネーム元") : QStringLiteral("保存先");
        const QString named = folder + u'/';

        ASSERT_TRUE(QDir().rename(folder, away));
        const struct {
            const char* what;
            std::function<void()> make;
            QString message;
        } absent[] = {
            {"missing", [] {}, QStringLiteral("%1フォルダが見つかりません: %2").arg(word, named)},
            {"a file", [&] { QFile(folder).open(QIODevice::WriteOnly); },
             QStringLiteral("%1フォルダがフォルダではありません: %2").arg(word, named)},
            {"another folder",
             [&] {
                 QFile::remove(folder);
                 QDir().mkpath(folder);
             },
             QStringLiteral("別のフォルダです")},
        };
        for (const auto& c : absent) {
            c.make();
            messages.shown.clear();
            EXPECT_EQ(undo.run(id), RunOutcome::NotStarted) << c.what;
            EXPECT_TRUE(lastMessage().contains(c.message)) << c.what << lastMessage().toStdString();
            EXPECT_EQ(stateOf(id), UndoState::None) << c.what;
        }
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().rename(away, folder));
        EXPECT_EQ(undo.run(id), RunOutcome::Complete);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                  rename ? QStringList{QStringLiteral("a.doc")} : QStringList{});
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
    }
}

// A damaged journal is undone up to the damage, named as damaged, and stays undoable.
TEST_F(UndoSafetyTest, ADamagedJournalIsUndoneUpToTheDamageAndSaysSo) {
    for (const char* name : {"a.doc", "b.doc", "c.doc"}) source.addFile(QString::fromLatin1(name));
    const QString id = runWith(QStringLiteral("dummy"));
    QFile journal(journalPath(id));
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    QByteArray bytes = journal.readAll();
    bytes[bytes.indexOf("create b.txt") + 8] = 'x';
    journal.seek(0);
    journal.write(bytes);
    journal.close();

    EXPECT_EQ(undo.run(id), RunOutcome::Incomplete);
    EXPECT_EQ(destination.entries(),
              (QStringList{QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("1 件目の後で壊れているか切れています")))
        << lastMessage().toStdString();
    EXPECT_EQ(stateOf(id), UndoState::Partly);
    // The journal itself is never written by an undo.
    journal.open(QIODevice::ReadOnly);
    EXPECT_EQ(journal.readAll(), bytes);
}

// Undo keeps no old bytes and no temporary file of its own behind: one killed half-way
// leaves its temporary file, which the next one takes for its own and completes past.
TEST_F(UndoSafetyTest, TheTemporaryFileOfAKilledUndoIsTakenBack) {
    const QByteArray own("the user's");
    destination.addFile(QStringLiteral("report.txt"), own);
    source.addFile(QStringLiteral("report.doc"));
    const QString id = runWith(QStringLiteral("dummy"));
    QString temporaryName;
    {
        JournalStore::OpenFailure failure = JournalStore::OpenFailure::None;
        temporaryName = journals.openForUndo(id, &failure)->run().steps[0].temporaryName;
    }
    destination.addFile(temporaryName + QStringLiteral(".undo"), own.first(4));

    EXPECT_EQ(undo.run(id), RunOutcome::Complete);
    EXPECT_EQ(destination.entries(), QStringList{QStringLiteral("report.txt")});
    EXPECT_EQ(destination.read(QStringLiteral("report.txt")), own);
}

// A file where the journals' folder should be is named as such, by the window's runs as by
// the command line's, and nothing is changed.
TEST_F(UndoSafetyTest, AFileInTheJournalsWayIsNamed) {
    const QString blocking = journalFolder.addFile(QStringLiteral("state"), "not a folder");
    JournalStore blocked(blocking + QStringLiteral("/Brindle/runs"));
    source.addFile(QStringLiteral("a.doc"));
    BatchRun refused(
        BatchServices{progress, messages, events, files, blocked, japaneseDateFormats()});
    EXPECT_EQ(refused.run(window), RunOutcome::NotStarted);
    EXPECT_TRUE(
        lastMessage().contains(QStringLiteral("フォルダではないものがあります: %1").arg(blocking)))
        << lastMessage().toStdString();
    EXPECT_TRUE(destination.entries().isEmpty());
}

}  // namespace
