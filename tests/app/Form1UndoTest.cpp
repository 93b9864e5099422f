/*
 * Undoes earlier runs, by the Edit menu's command and by the history window. The record of runs
 * outlives the window, so a test makes a run with one window, destroys it and lets the next window
 * undo it. runOnceAndClose() also leaves the picked folders in the settings, which
 * renameWithHead() relies on. Undo asks before it acts, so a test queues the answer first and then
 * looks at what the folders hold.
 */
#include "app/CommandButton.h"
#include "dialogs/HistoryWindow.h"
#include "tests/app/Form1Harness.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ToggleCheckBox.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class Form1Undo : public testing::Test {
protected:
    // One run of dummies for a.doc and b.doc by a window that is then closed.
    void runOnceAndClose() {
        Form1& w = harness.start();
        const Form1Controls ui(w);
        harness.folders.answers = {FolderChoice{true, source.path()},
                                   FolderChoice{true, destination.path()}};
        QTest::mouseClick(ui.cmdFolder, Qt::LeftButton);
        QTest::mouseClick(ui.Command2, Qt::LeftButton);
        QTest::mouseClick(ui.Command1, Qt::LeftButton);
        // Destroys the window, so w and ui are dead from here; the files, settings and record of
        // the run stay for the next one.
        harness.window.reset();
    }
    // A window started again, which renames the source folder's files with the head "R".
    Form1& renameWithHead() {
        // Picks no folders: the source comes from the settings the earlier run saved, so
        // runOnceAndClose() has to come first. The window returned belongs to the harness.
        Form1& w = harness.start();
        const Form1Controls ui(w);
        ui.Option2->setSelected(true);
        ui.Check1->setState(1);
        ui.Text4->setText(QStringLiteral("R"));
        QTest::mouseClick(ui.Command1, Qt::LeftButton);
        return w;
    }
    Form1Harness harness;
    TempFolder source;
    TempFolder destination;
};

TEST_F(Form1Undo, TheEditMenuUndoesTheNewestRunAfterARestart) {
    source.addFile(QStringLiteral("a.doc"));
    source.addFile(QStringLiteral("b.doc"));
    Form1& first = harness.start();
    EXPECT_FALSE(Form1Controls(first).mnuUndo->isEnabled());
    harness.window.reset();
    runOnceAndClose();
    ASSERT_EQ(destination.entries().size(), 2);

    Form1& w = harness.start();
    const Form1Controls ui(w);
    ASSERT_TRUE(ui.mnuUndo->isEnabled());
    // The run left its closing message in the list; without the clear the size check below would
    // count it too.
    harness.messages.shown.clear();
    // いいえ keeps everything.
    harness.messages.answers = {MessageAnswer::No};
    ui.mnuUndo->trigger();
    EXPECT_EQ(destination.entries().size(), 2);
    ASSERT_EQ(harness.messages.shown.size(), 1);
    // A copy, as the next message is appended to the same list and could move its elements.
    const MessageRequest question = harness.messages.shown[0];
    // Which run, where, and what will become of its files.
    EXPECT_TRUE(question.text.contains(QStringLiteral(" のダミー作成を元に戻します。\n保存先 %1/ で"
                                                      "作ったダミー 2 件を削除します。")
                                           .arg(destination.path())))
        << question.text.toStdString();
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("元に戻しますか？")));
    EXPECT_EQ(question.title, QStringLiteral("元に戻す"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);

    harness.messages.answers = {MessageAnswer::Yes};
    ui.mnuUndo->trigger();
    // Yes deletes both dummies, a.txt and b.txt, and as no other run was made, nothing is left to
    // undo.
    EXPECT_TRUE(destination.entries().isEmpty());
    EXPECT_EQ(harness.messages.shown.last().text, QStringLiteral("元に戻しました（2 件）。"));
    EXPECT_FALSE(ui.mnuUndo->isEnabled());
}

TEST_F(Form1Undo, TheHistoryWindowUndoesTheChosenRunsNewestFirst) {
    source.addFile(QStringLiteral("a.doc"));
    runOnceAndClose();
    // The second run renames the file the first one made a dummy of.
    Form1& w = renameWithHead();
    const Form1Controls ui(w);
    ASSERT_EQ(source.entries(), QStringList{QStringLiteral("R_a.doc")});

    ui.mnuHistory->trigger();
    auto* history = w.findChild<HistoryWindow*>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), QStringLiteral("履歴"));
    QTreeWidget* list = history->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("リネーム"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("ダミー作成"));
    EXPECT_FALSE(history->undoButton()->isEnabled());
    list->selectAll();
    ASSERT_TRUE(history->undoButton()->isEnabled());
    // As careful as 元に戻す: いいえ keeps everything, はい undoes both, newest first.
    harness.messages.shown.clear();
    // One answer covers both runs: they are put in a single question, which names the rename first
    // because it is the newer.
    harness.messages.answers = {MessageAnswer::No};
    QTest::mouseClick(history->undoButton(), Qt::LeftButton);
    EXPECT_EQ(source.entries(), QStringList{QStringLiteral("R_a.doc")});
    ASSERT_EQ(harness.messages.shown.size(), 1);
    const QString question = harness.messages.shown[0].text;
    EXPECT_LT(question.indexOf(QStringLiteral("のリネームを元に戻します")),
              question.indexOf(QStringLiteral("のダミー作成を元に戻します")))
        << question.toStdString();
    harness.messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(history->undoButton(), Qt::LeftButton);

    EXPECT_EQ(source.entries(), QStringList{QStringLiteral("a.doc")});
    EXPECT_TRUE(destination.entries().isEmpty());
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("元に戻し済み"));
    EXPECT_FALSE(ui.mnuUndo->isEnabled());
}

TEST_F(Form1Undo, OpeningTheEditMenuKeepsTheRunsChosenInTheHistory) {
    source.addFile(QStringLiteral("a.doc"));
    runOnceAndClose();
    // The second run makes only b.txt: a.txt is there already.
    source.addFile(QStringLiteral("b.doc"));
    runOnceAndClose();
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    ui.mnuHistory->trigger();
    auto* history = w.findChild<HistoryWindow*>();
    ASSERT_NE(history, nullptr);
    QTreeWidget* list = history->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Choosing the older run matters: if opening the menu made the list fall back to row 0, or to
    // no row, the checks below would show it.
    list->topLevelItem(1)->setSelected(true);
    ASSERT_TRUE(history->undoButton()->isEnabled());

    // popup() returns at once where exec() would wait for a choice, so the menu can be closed from
    // here once it has really been shown.
    ui.mnuEdit->popup(w.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.mnuEdit));
    ui.mnuEdit->close();
    EXPECT_TRUE(ui.mnuUndo->isEnabled());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_FALSE(list->topLevelItem(0)->isSelected());
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    EXPECT_TRUE(history->undoButton()->isEnabled());
}

TEST_F(Form1Undo, TheHistoryShowsTheFilesOfTheChosenRun) {
    source.addFile(QStringLiteral("a.doc"));
    source.addFile(QStringLiteral("b.doc"));
    // A file already under the name b.txt makes the run replace one and create the other, so the
    // pane has two kinds of row to show.
    destination.addFile(QStringLiteral("b.txt"), "the user's own");
    runOnceAndClose();
    Form1& w = renameWithHead();
    const Form1Controls ui(w);

    ui.mnuHistory->trigger();
    auto* history = w.findChild<HistoryWindow*>();
    ASSERT_NE(history, nullptr);
    auto* caption = history->findChild<QLabel*>(QStringLiteral("filesCaption"));
    ASSERT_NE(caption, nullptr);
    QTreeWidget* list = history->list();
    QTreeWidget* files = history->files();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(files->topLevelItemCount(), 0);

    // Joins a row's three columns, what was done, the name and the folder, with spaces; it reads
    // the pane afresh at each call.
    const auto rows = [files] {
        QStringList shown;
        for (int row = 0; row < files->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = files->topLevelItem(row);
            shown << item->text(0) + u' ' + item->text(1) + u' ' + item->text(2);
        }
        return shown;
    };
    list->setCurrentItem(list->topLevelItem(1));
    const QString into = destination.path() + u'/';
    EXPECT_EQ(rows(), QStringList({QStringLiteral("作成 a.txt ") + into,
                                   QStringLiteral("置き換え b.txt ") + into}));
    EXPECT_EQ(caption->text(), QStringLiteral("この実行のファイル（2 件）"));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(rows(),
              QStringList({QStringLiteral("リネーム a.doc → R_a.doc ") + source.path() + u'/',
                           QStringLiteral("リネーム b.doc → R_b.doc ") + source.path() + u'/'}))
        << rows().join(u'|').toStdString();

    // A long run's pane says how much of it shows.
    const QString id = list->topLevelItem(0)->data(0, Qt::UserRole).toString();
    // Loads the run with one of its two steps, as a long run would be cut: the pane gets 1 row
    // while the caption still gives the full count of 2. The id must be a recorded one, as the
    // result is dereferenced directly.
    history->showFiles(*harness.journals.withFirstSteps(id, 1));
    EXPECT_EQ(files->topLevelItemCount(), 1);
    EXPECT_EQ(caption->text(),
              QStringLiteral("この実行のファイル：全 2 件のうち最初の 1 件を表示しています"));

    // With two runs selected there is no single run to show, so the pane empties and the caption
    // asks for one.
    list->selectAll();
    EXPECT_EQ(files->topLevelItemCount(), 0);
    EXPECT_EQ(caption->text(), QStringLiteral("実行を一つ選ぶと、そのファイルを表示します。"));
}

}  // namespace
