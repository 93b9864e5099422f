/*
 * Plans a batch of files in temporary folders, keeps the plan, and runs exactly that plan later. A
 * test adds files and sets the form, calls plan() and then runShown(), and may change the folders
 * in between to see that the run notices. The listing, content and plan from one plan() call
 * belong together and are handed to the run as a set. Results are read from the folders, the
 * closing message and the journals that undo works from.
 */
#include "naming/BatchPlan.h"
#include "naming/NameComposition.h"
#include "tests/settings/WriteFailures.h"
#include "tests/support/RunHarness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Plans as the list window does, then runs the plan as its 実行 does.
class PlanRunTest : public testing::Test, protected RunHarness {
protected:
    PlanRunTest() {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        window.form.comment = u"dummy"_s;
    }

    // Must run after the files and form are set up and before runShown(). It reads the disk once;
    // later changes do not reach the stored plan, which is what the tests of changed folders rely
    // on.
    void plan() {
        const FormValues& form = window.form;
        const NameMode mode = selectedMode(form);
        listing = gatherListing(files, form.sourceFolder, japaneseDateFormats(), nullptr);
        content = DummyContent(form.comment);
        // A rename stays in the source folder, so that is where its target names may already be
        // taken.
        const QString destinationFolder =
            mode == NameMode::Dummy ? form.destinationFolder : form.sourceFolder;
        shown = planBatch(listing, nameOptions(form, mode), content,
                          readDestination(files, destinationFolder, form.sourceFolder), files);
    }
    // Takes the members as plan() left them and does not plan again.
    RunOutcome runShown() { return run.runPlan(shown, listing, content); }
    TempFolder source;
    TempFolder destination;
    QList<ListedFile> listing;
    QByteArray content;
    BatchPlan shown;
};

// In listing order a.doc would meet R_a.doc still there; the plan moves R_a.doc away first.
TEST_F(PlanRunTest, AChainRenamesInThePlansOrderAndUndoesWhole) {
    source.addFile(u"a.doc"_s, "a");
    source.addFile(u"R_a.doc"_s, "r");
    source.addFile(u"b.doc"_s, "b");
    window.setMode(NameMode::Rename);
    window.form.addHead = 1;
    window.form.head = u"R"_s;
    plan();
    // a.doc wants R_a.doc, which is itself to become R_R_a.doc, so its name is free only after
    // that rename.
    EXPECT_EQ(shown.rows[0].verdict, Verdict::Chain);

    EXPECT_EQ(runShown(), RunOutcome::Complete);
    EXPECT_EQ(source.entries(), (QStringList{u"R_R_a.doc"_s, u"R_a.doc"_s, u"R_b.doc"_s}));
    // The names alone would not show which file is which: the bytes prove that a.doc moved here
    // and did not meet the old R_a.doc.
    EXPECT_EQ(source.read(u"R_a.doc"_s), "a");
    EXPECT_EQ(lastMessage(), u"リネーム完了！");

    ASSERT_TRUE(journals.newestUndoable().has_value());
    // Undo has to go the other way round: R_a.doc returns to a.doc before R_R_a.doc can take its
    // name back.
    EXPECT_EQ(undo.run(journals.newestUndoable()->id), RunOutcome::Complete);
    EXPECT_EQ(source.entries(), (QStringList{u"R_a.doc"_s, u"a.doc"_s, u"b.doc"_s}));
    EXPECT_EQ(source.read(u"a.doc"_s), "a");
}

TEST_F(PlanRunTest, OnlyTheFirstOfAMergeIsWrittenAndTheOthersAreNamed) {
    source.addFile(u"a.doc"_s);
    source.addFile(u"a.xls"_s);
    source.addFile(u"b.doc"_s);
    plan();
    // a.doc and a.xls both lead to a.txt. The first is written and the second skipped, so the run
    // counts 2 done and 1 skipped and is not complete.
    EXPECT_EQ(runShown(), RunOutcome::Incomplete);
    EXPECT_EQ(destination.entries(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    // The plan's summary counts as the closing message does.
    EXPECT_EQ(planSummary(shown), u"3 件：作成 2、重複 1"_s);
    EXPECT_TRUE(lastMessage().contains(u"完了 2 件、失敗 0 件、スキップ 1 件"));
    EXPECT_TRUE(lastMessage().contains(u"a.xls：ほかのファイルと同じ名前になります"));
}

// Between the plan and 実行 the folders can change: nothing that was not shown happens.
TEST_F(PlanRunTest, WhatChangedSinceThePlanIsLeftAlone) {
    source.addFile(u"edited.doc"_s, "old");
    source.addFile(u"free.doc"_s);
    source.addFile(u"kept.doc"_s);
    destination.addFile(u"kept.txt"_s, "dummy\r\n");
    plan();
    // kept.txt already holds the comment and its line end, just what would be written, so the plan
    // has nothing to do for it.
    ASSERT_EQ(shown.rows[2].verdict, Verdict::Unchanged);

    // Only the modification time changes, the bytes stay "old": the time by itself must be enough
    // to hold the file back. ReadWrite opens it for setting the time without emptying it.
    QFile edited(source.filePath(u"edited.doc"_s));
    ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
    ASSERT_TRUE(edited.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(1, 0)),
                                   QFileDevice::FileModificationTime));
    destination.addFile(u"free.txt"_s, "the user's own, new since the plan");
    destination.addFile(u"kept.txt"_s, "edited since the plan");

    EXPECT_EQ(runShown(), RunOutcome::Incomplete);
    EXPECT_FALSE(destination.exists(u"edited.txt"_s));
    EXPECT_EQ(destination.read(u"free.txt"_s), "the user's own, new since the plan");
    EXPECT_EQ(destination.read(u"kept.txt"_s), "edited since the plan");
    const QString text = lastMessage();
    // The unchanged row counts too, since what was shown for it no longer holds.
    EXPECT_TRUE(text.contains(u"完了 0 件、失敗 1 件、スキップ 2 件")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"edited.doc：一覧で確認した後に変更されています"));
    EXPECT_TRUE(text.contains(u"kept.doc：一覧で確認した後に変更されています"));
    EXPECT_TRUE(text.contains(u"free.doc：同じ名前のファイルがあります"));
}

// Five files, none of which can run. The long name still fits the usual limit of 255 bytes as a
// source but not with .txt added, and the two held files want one name that a folder has.
TEST_F(PlanRunTest, RowsThatDoNotRunAreNamedWithTheirReasons) {
    source.addFile(u"held.doc"_s);
    source.addFile(u"held.xls"_s);
    source.addFile(u"sub.doc"_s);
    // 254 bytes in UTF-8, its dummy's name 256.
    source.addFile(QString(84, u'あ') + u".d");
    // Given as raw bytes, since a QString could not carry them unchanged. The escape \xFD ends at
    // "N", which is no hex digit. The message shows the bytes as escapes.
    source.addFileNamed("\x80\xA0\xFDNN.bin");  // reads as no encoding
    QDir(destination.path()).mkdir(u"held.txt"_s);
    QDir(destination.path()).mkdir(u"sub.txt"_s);
    plan();
    EXPECT_EQ(runShown(), RunOutcome::Incomplete);
    const QString text = lastMessage();
    // A group whose name is taken is named by what takes it, not as a merge.
    EXPECT_EQ(planSummary(shown), u"5 件：名前が使われている 3、使えない名前 1、長すぎる名前 1"_s);
    EXPECT_TRUE(text.contains(u"held.doc：同じ名前のフォルダがあります"));
    EXPECT_TRUE(text.contains(u"held.xls：同じ名前のフォルダがあります"));
    EXPECT_TRUE(text.contains(u"sub.doc：同じ名前のフォルダがあります"));
    EXPECT_TRUE(text.contains(u".d：新しい名前が長すぎます"));
    // The name must stay recognisable to the user although it cannot be decoded.
    EXPECT_TRUE(text.contains(u"\\x80\\xA0\\xFDNN.bin：ファイル名の文字コードを読めません"));
    EXPECT_TRUE(text.contains(u"完了 0 件、失敗 0 件、スキップ 5 件"));
    EXPECT_TRUE(journals.runs().isEmpty()) << "a run that changed nothing leaves no journal";
}

// The journal shares the disk: a full one stops the plan's run before it touches anything.
TEST_F(PlanRunTest, AFullDiskChangesNothing) {
    source.addFile(u"new.doc"_s);
    source.addFile(u"old.doc"_s);
    destination.addFile(u"old.txt"_s, "old");
    window.form.comment = u"longer than the disk has room for"_s;
    plan();
    // old.txt holds other bytes than the new comment, so this row would overwrite it: the one with
    // something to lose.
    ASSERT_EQ(shown.rows[1].verdict, Verdict::Replaces);
    {
        // The comment is far longer than 8 bytes. The limit lasts for this block only, so the
        // checks after it work without it.
        const FileSizeLimit full(8);
        EXPECT_NE(runShown(), RunOutcome::Complete);
    }
    // Neither new.txt nor a half-written file may be left behind.
    EXPECT_EQ(destination.entries(), QStringList{u"old.txt"_s});
    EXPECT_EQ(destination.read(u"old.txt"_s), "old");
    EXPECT_TRUE(lastMessage().contains(u"ディスクの空き容量が足りません"));
}

}  // namespace
