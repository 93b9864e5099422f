/*
 * Drives the plan list that the main window opens from its File menu, and checks that it follows
 * the window's values, runs as Create does and starts no run inside another. The fixture points
 * the window at two temporary folders and reads the list through its child widgets. Plans are made
 * while the list reports itself busy, so tests settle it before they read names that have just
 * changed.
 */
#include "app/CommandButton.h"
#include "app/CommentBox.h"
#include "dialogs/PlanTableModel.h"
#include "dialogs/PlanWindow.h"
#include "naming/NameComposition.h"
#include "tests/app/Form1Harness.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ToggleCheckBox.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Upper bound only: the wait ends as soon as the list is idle, so a list that stays busy is what
// costs the full ten seconds.
constexpr int kSettleTimeoutMs = 10000;

class Form1List : public testing::Test {
protected:
    // Both boxes are filled after the load handler has run, so the test's folders win over
    // anything it put there.
    Form1& start() {
        Form1& w = harness.startShown();
        const Form1Controls ui(w);
        ui.txtPass->setText(source.path());
        ui.txtPass2->setText(destination.path());
        return w;
    }

    // Opens the list from the File menu and waits for its plan.
    static PlanWindow* openList(Form1& w) {
        const Form1Controls ui(w);
        ui.mnuList->trigger();
        // Null when the menu opened nothing. Callers stop on that with ASSERT_NE, which a function
        // returning a value cannot use itself.
        PlanWindow* list = w.findChild<PlanWindow*>();
        if (list != nullptr) settle(*list);
        return list;
    }

    // qWaitFor keeps processing events, so the list's pending work can finish meanwhile.
    static void settle(PlanWindow& list) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.isBusy(); }, kSettleTimeoutMs));
    }

    static QPushButton* runButton(PlanWindow& list) {
        return list.findChild<QPushButton*>(u"run"_s);
    }

    // Names come in row order with duplicates kept, so a comparison checks the plan's order too.
    static QStringList newNames(PlanWindow& list) {
        const QAbstractItemModel* model = list.findChild<QTableView*>(u"planTable"_s)->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, int(PlanColumn::NewName)).data().toString();
        return names;
    }

    void renameWithHead(Form1& w, const QString& head) {
        const Form1Controls ui(w);
        ui.Option2->setSelected(true);
        ui.Check1->setState(1);
        ui.Text4->setText(head);
    }

    Form1Harness harness;
    TempFolder source;
    TempFolder destination;
};

TEST_F(Form1List, TheFileMenuOpensTheOneListJustBeforeCreate) {
    Form1& w = start();
    const Form1Controls ui(w);
    EXPECT_EQ(ui.mnuList->text(), u"一覧で確認(&L)...");
    EXPECT_EQ(ui.mnuList->shortcut(), QKeySequence(u"Ctrl+L"_s));
    const QList<QAction*> items = ui.mnuFile->actions();
    // Neighbouring indexes pin the order separator, list, Create, with nothing in between.
    EXPECT_EQ(items.indexOf(ui.mnuList) + 1, items.indexOf(ui.mnuMake));
    EXPECT_EQ(items.indexOf(ui.mnusepa) + 1, items.indexOf(ui.mnuList));

    PlanWindow* shown = openList(w);
    ASSERT_NE(shown, nullptr);
    PlanWindow& list = *shown;
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), u"一覧で確認");
    // A second trigger must reuse the open window, so the count of PlanWindow children stays at 1.
    ui.mnuList->trigger();
    EXPECT_EQ(w.findChildren<PlanWindow*>().size(), 1);
}

TEST_F(Form1List, TheListFollowsTheWindowsValues) {
    source.addFile(u"a.doc"_s);
    Form1& w = start();
    const Form1Controls ui(w);
    PlanWindow* shown = openList(w);
    ASSERT_NE(shown, nullptr);
    PlanWindow& list = *shown;
    EXPECT_EQ(newNames(list), QStringList{u"a.txt"_s});

    // The list is not reopened: it plans again as the boxes change. Head H turns a.txt into
    // H_a.txt.
    ui.Check1->setState(1);
    ui.Text4->setText(u"H"_s);
    settle(list);
    EXPECT_EQ(newNames(list), QStringList{u"H_a.txt"_s});

    ui.Text1->setText(u"控え"_s);
    settle(list);
    // The comment changes what a stub holds but not its name, so the content is compared here.
    EXPECT_EQ(list.dummyContent(), DummyContent(u"控え"_s));

    QTest::mouseClick(ui.Option2, Qt::LeftButton);
    settle(list);
    ASSERT_NE(list.plan(), nullptr);
    EXPECT_EQ(list.plan()->mode, NameMode::Rename);
    // Renaming keeps the file's own extension: the same head now gives H_a.doc, not H_a.txt.
    EXPECT_EQ(newNames(list), QStringList{u"H_a.doc"_s});

    // Without a source folder the list drops its plan instead of keeping the last one.
    ui.txtPass->setText(QString());
    settle(list);
    EXPECT_EQ(list.plan(), nullptr);
}

TEST_F(Form1List, RunFromTheListRenamesAChainInItsOrderAndCanBeUndone) {
    // Create runs the same plan: R_a.doc moves away before a.doc takes its name.
    TempFolder alone;
    // Both folders get the same pair: Create renames the one in alone, the list the one in source,
    // and both must end with the same names.
    for (TempFolder* folder : {&alone, &source}) {
        folder->addFile(u"a.doc"_s);
        folder->addFile(u"R_a.doc"_s);
    }
    {
        Form1& w = start();
        const Form1Controls ui(w);
        ui.txtPass->setText(alone.path());
        renameWithHead(w, u"R"_s);
        QTest::mouseClick(ui.Command1, Qt::LeftButton);
        EXPECT_EQ(alone.entries(), (QStringList{u"R_R_a.doc"_s, u"R_a.doc"_s}));
        // The block ends with the first window, so its w and ui cannot be used once that window is
        // gone.
        harness.window.reset();
    }

    Form1& w = start();
    const Form1Controls ui(w);
    renameWithHead(w, u"R"_s);
    PlanWindow* shown = openList(w);
    ASSERT_NE(shown, nullptr);
    PlanWindow& list = *shown;
    // Row one takes a.doc to R_a.doc, row two R_a.doc to R_R_a.doc. In row order the first rename
    // would find its name still taken, so the run has to do row two first.
    EXPECT_EQ(newNames(list), (QStringList{u"R_a.doc"_s, u"R_R_a.doc"_s}));
    // Drops the messages of the Create run so that the count below covers this run alone. The
    // settings file goes too, so finding it later proves that a run from the list saves the
    // settings.
    harness.messages.shown.clear();
    QFile::remove(harness.settingsPath());
    QTest::mouseClick(runButton(list), Qt::LeftButton);

    // The run is over when the click returns, so its results need no wait; the list's new reading
    // of the folder does.
    EXPECT_EQ(source.entries(), (QStringList{u"R_R_a.doc"_s, u"R_a.doc"_s}));
    ASSERT_EQ(harness.messages.shown.size(), 1);
    EXPECT_EQ(harness.messages.shown[0].text, u"リネーム完了！");
    EXPECT_TRUE(harness.settingsFolder.exists(u"Brindle.ini"_s));
    const std::optional<JournalRun> run = harness.journals.newestUndoable();
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->mode, NameMode::Rename);
    EXPECT_EQ(run->stepCount, 2);
    EXPECT_TRUE(ui.mnuUndo->isEnabled());

    // The list reads the folder again after the run.
    settle(list);
    // The head would now go on once more: R_a.doc to R_R_a.doc, and R_R_a.doc to R_R_R_a.doc.
    EXPECT_EQ(newNames(list), (QStringList{u"R_R_a.doc"_s, u"R_R_R_a.doc"_s}));

    // The undo asks first, so its answer must be queued before the trigger.
    harness.messages.answers = {MessageAnswer::Yes};
    ui.mnuUndo->trigger();
    EXPECT_EQ(source.entries(), (QStringList{u"R_a.doc"_s, u"a.doc"_s}));
    settle(list);
    EXPECT_EQ(newNames(list), (QStringList{u"R_a.doc"_s, u"R_R_a.doc"_s}));
}

TEST_F(Form1List, RunFromTheListWritesOnlyTheFirstOfAMerge) {
    source.addFile(u"a.doc"_s);
    source.addFile(u"a.xls"_s);
    Form1& w = start();
    PlanWindow* shown = openList(w);
    ASSERT_NE(shown, nullptr);
    PlanWindow& list = *shown;
    // Both files plan the stub a.txt. The list still shows a row for each, and the run writes the
    // first and skips the second.
    EXPECT_EQ(newNames(list), (QStringList{u"a.txt"_s, u"a.txt"_s}));
    QTest::mouseClick(runButton(list), Qt::LeftButton);

    EXPECT_EQ(destination.entries(), QStringList{u"a.txt"_s});
    ASSERT_EQ(harness.messages.shown.size(), 1);
    const QString message = harness.messages.shown[0].text;
    EXPECT_TRUE(message.contains(u"完了 1 件、失敗 0 件、スキップ 1 件")) << message.toStdString();
    EXPECT_TRUE(message.contains(u"\na.xls：ほかのファイルと同じ名前になります"))
        << message.toStdString();
    // Just the skipped file is named with a reason; the one that was written appears in the count
    // alone.
    EXPECT_FALSE(message.contains(u"a.doc：")) << message.toStdString();
    const std::optional<JournalRun> run = harness.journals.newestUndoable();
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->mode, NameMode::Dummy);
    // The skipped file leaves no step in the journal, so an undo has one stub to deal with.
    EXPECT_EQ(run->stepCount, 1);
}

TEST_F(Form1List, RunIsRefusedWhileARunGoesOn) {
    source.addFile(u"a.doc"_s);
    source.addFile(u"b.doc"_s);
    Form1& w = start();
    const Form1Controls ui(w);
    PlanWindow* shown = openList(w);
    ASSERT_NE(shown, nullptr);
    PlanWindow& list = *shown;
    ASSERT_TRUE(runButton(list)->isEnabled());
    QList<bool> enabledDuringRun;
    // The hook is called while the run lets events through, when a user could click. Emitting the
    // signal directly gets past the disabled button, so the refusal itself is tested as well.
    harness.events.onYield = [&](int) {
        enabledDuringRun << runButton(list)->isEnabled();
        emit list.runRequested();
    };
    QTest::mouseClick(runButton(list), Qt::LeftButton);
    harness.events.onYield = nullptr;
    // One progress window for the whole click shows that the requests from the hook started no
    // second run.
    EXPECT_EQ(harness.progress.opened.size(), 1);
    EXPECT_EQ(destination.entries(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    // With nothing recorded the next check would pass without proving anything, so the hook must
    // have been called.
    ASSERT_FALSE(enabledDuringRun.isEmpty());
    EXPECT_FALSE(enabledDuringRun.contains(true));

    // So it is during a run of Create.
    settle(list);
    EXPECT_TRUE(runButton(list)->isEnabled());
    enabledDuringRun.clear();
    // This hook just watches: the run starts in the main window, and the list's button must be off
    // all the same.
    harness.events.onYield = [&](int) { enabledDuringRun << runButton(list)->isEnabled(); };
    QTest::mouseClick(ui.Command1, Qt::LeftButton);
    ASSERT_FALSE(enabledDuringRun.isEmpty());
    EXPECT_FALSE(enabledDuringRun.contains(true));
    settle(list);
    EXPECT_TRUE(runButton(list)->isEnabled());
}

}  // namespace
