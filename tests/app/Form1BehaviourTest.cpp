/*
 * Works the main window with clicks, key presses and menu commands, and checks how its check
 * boxes, mode buttons, texts, preview label, folder pickers and exit save act on one another. A
 * test starts the window from a harness, then reaches its controls through Form1Controls. The
 * harness also holds the settings folder, the clipboard of the edit commands, and the answers and
 * records of messages and folder prompts, which tests fill beforehand or read afterwards. The
 * reset state is spelled out once, in expectResetState, and serves both the start and the clear
 * button.
 */
#include "app/CommandButton.h"
#include "app/CommentBox.h"
#include "tests/app/Form1Harness.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ToggleCheckBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The preview while the reset state holds: the sample name with ".txt" behind it, which goes away
// when Check3 is unchecked.
const QString kPreviewReset = QStringLiteral("概存ファイル名.txt");

class Form1Behaviour : public testing::Test {
protected:
    Form1& startShown() { return harness.startShown(); }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    Form1Harness harness;
};

// The reset state, control by control.
void expectResetState(const Form1& w) {
    const Form1Controls ui(w);
    EXPECT_TRUE(ui.Option1->isSelected());
    EXPECT_FALSE(ui.Option2->isSelected());
    // Check3 is missing here because it is the one box that is checked in the reset state.
    const ToggleCheckBox* unchecked[] = {ui.Check1, ui.Check2, ui.Check4,
                                         ui.Check5, ui.Check6, ui.Check7};
    for (const ToggleCheckBox* box : unchecked) {
        EXPECT_EQ(box->state(), 0) << box->text().toStdString();
        EXPECT_TRUE(box->isEnabled()) << box->text().toStdString();
    }
    EXPECT_EQ(ui.Check3->state(), 1);
    EXPECT_TRUE(ui.Check3->isEnabled());
    EXPECT_EQ(ui.Text3->text(), u"txt");
    EXPECT_EQ(ui.Text5->text(), u"_");
    for (const QLineEdit* edit : {ui.Text2, ui.Text4}) EXPECT_TRUE(edit->text().isEmpty());
    // All four are locked because their boxes are unchecked, including Text3 and Text5, which hold
    // a text all the same.
    for (const QLineEdit* edit : {ui.Text2, ui.Text3, ui.Text4, ui.Text5})
        EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(ui.txtPass->text().isEmpty());
    EXPECT_TRUE(ui.txtPass2->text().isEmpty());
    EXPECT_TRUE(ui.Text1->text().isEmpty());
    for (const QWidget* enabled : std::initializer_list<const QWidget*>{
             ui.txtPass, ui.txtPass2, ui.Text1, ui.Command2, ui.Label2, ui.Label3, ui.cmdFolder,
             ui.Command1, ui.Command3, ui.Command4, ui.Option1, ui.Option2})
        EXPECT_TRUE(enabled->isEnabled());
    EXPECT_TRUE(ui.mnuSave->isEnabled());
    EXPECT_EQ(ui.Label4->text(), kPreviewReset);
}

TEST_F(Form1Behaviour, StartsWithoutSettingsInTheResetStateAndWritesNothing) {
    Form1& w = startShown();
    expectResetState(w);
    EXPECT_EQ(w.windowTitle(), u"Brindle");
    EXPECT_EQ(w.centralWidget()->size(), QSize(421, 360));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Starting without a settings file must not create one.
    EXPECT_FALSE(harness.settingsFolder.exists(QStringLiteral("Brindle.ini")));
}

TEST_F(Form1Behaviour, EachCheckBoxEnablesItsTextOnlyWhileCheckedAndKeepsTheText) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    struct Link {
        ToggleCheckBox* box;
        QLineEdit* text;
        QString typed;
        QString previewWhenChecked;
    };
    // What is typed goes behind what the field holds: Text3 starts as "txt", so an "x" previews as
    // ".txtx". The Check7 row leaves the preview as it was, since no checked box adds a part that
    // the separator would set off from the name.
    const Link links[] = {
        {ui.Check1, ui.Text4, QStringLiteral("DISC"), QStringLiteral("DISC_概存ファイル名.txt")},
        {ui.Check2, ui.Text2, QStringLiteral("CD1"), QStringLiteral("概存ファイル名_CD1.txt")},
        {ui.Check4, ui.Text3, QStringLiteral("x"), QStringLiteral("概存ファイル名.txtx")},
        {ui.Check7, ui.Text5, QStringLiteral("-"), QStringLiteral("概存ファイル名.txt")},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.box->text().toStdString());
        const QString before = link.text->text();
        click(link.box);
        EXPECT_EQ(link.box->state(), 1);
        EXPECT_TRUE(link.text->isEnabled());
        link.text->setFocus();
        // Puts the caret behind the present text, so that the field ends up as before +
        // link.typed.
        QTest::keyClick(link.text, Qt::Key_End);
        QTest::keyClicks(link.text, link.typed);
        EXPECT_EQ(ui.Label4->text(), link.previewWhenChecked);
        click(link.box);
        EXPECT_EQ(link.box->state(), 0);
        EXPECT_FALSE(link.text->isEnabled());
        EXPECT_EQ(link.text->text(), before + link.typed);
        // Gives the next row the reset state again; the second click has already unchecked the
        // box.
        link.text->setText(before);
    }
    // The separator stays in use while its box is locked again.
    ui.Text5->setText(QStringLiteral("-"));
    // Check5 adds a part behind the name. Only the separator in front of that part is compared,
    // not the part itself.
    click(ui.Check5);
    EXPECT_TRUE(ui.Label4->text().startsWith(u"概存ファイル名-"));
}

TEST_F(Form1Behaviour, UncheckingCheck3ClearsAndLocksCheck4AndItsText) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Check4 has to be on first, or there would be nothing for Check3 to clear.
    click(ui.Check4);
    ASSERT_TRUE(ui.Text3->isEnabled());
    click(ui.Check3);
    EXPECT_EQ(ui.Check4->state(), 0);
    EXPECT_FALSE(ui.Check4->isEnabled());
    EXPECT_FALSE(ui.Text3->isEnabled());
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名");
    // Checking Check3 again frees Check4 but does not bring its check mark back.
    click(ui.Check3);
    EXPECT_TRUE(ui.Check4->isEnabled());
    EXPECT_EQ(ui.Check4->state(), 0);
    EXPECT_EQ(ui.Label4->text(), kPreviewReset);
}

TEST_F(Form1Behaviour, GrayedBoxCountsAsUncheckedAndAUserClickClearsIt) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // State 2 can be set from code, while the clicks below only lead from 2 to 0 and from 0 to 1.
    ASSERT_TRUE(ui.Check1->setState(2));
    EXPECT_EQ(ui.Check1->state(), 2);
    EXPECT_FALSE(ui.Text4->isEnabled());
    EXPECT_FALSE(nameOptions(w.values(), NameMode::Dummy).AddHead);
    click(ui.Check1);
    EXPECT_EQ(ui.Check1->state(), 0);
    click(ui.Check1);
    EXPECT_EQ(ui.Check1->state(), 1);
    // A state outside 0 to 2 is refused and the box keeps the one it had, here 1.
    EXPECT_FALSE(ui.Check1->setState(3));
    EXPECT_EQ(ui.Check1->state(), 1);
}

TEST_F(Form1Behaviour, RenameModeLocksTheNineControlsAndDummyModeFreesThemAgain) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Frees Text3 beforehand. Otherwise it would be locked already, and the checks below could not
    // tell whether the mode change locks and frees it.
    click(ui.Check4);
    click(ui.Option2);
    EXPECT_TRUE(ui.Option2->isSelected());
    EXPECT_FALSE(ui.Option1->isSelected());
    for (const QWidget* locked :
         std::initializer_list<const QWidget*>{ui.Check4, ui.Text3, ui.txtPass2, ui.Text1,
                                               ui.Check3, ui.Command2, ui.Label2, ui.Label3})
        EXPECT_FALSE(locked->isEnabled());
    // The ninth control is a menu action, not a widget, so it cannot stand in the list above.
    EXPECT_FALSE(ui.mnuSave->isEnabled());
    for (const QWidget* free :
         std::initializer_list<const QWidget*>{ui.txtPass, ui.cmdFolder, ui.Command1, ui.Check1,
                                               ui.Check2, ui.Check5, ui.Check6, ui.Check7})
        EXPECT_TRUE(free->isEnabled());
    // In rename mode the extension shows as "***" instead of the "txt" of dummy mode.
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名.***");

    click(ui.Option2);  // selecting the selected button runs nothing
    EXPECT_TRUE(ui.Option2->isSelected());

    click(ui.Option1);
    for (const QWidget* freed :
         std::initializer_list<const QWidget*>{ui.Check4, ui.Text3, ui.txtPass2, ui.Text1,
                                               ui.Check3, ui.Command2, ui.Label2, ui.Label3})
        EXPECT_TRUE(freed->isEnabled());
    EXPECT_TRUE(ui.mnuSave->isEnabled());
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名.txt");
}

TEST_F(Form1Behaviour, DummyModeAfterRenameFreesCheck4EvenWithCheck3Unchecked) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Unchecking Check3 locks Check4. The way through rename mode and back frees it regardless of
    // Check3, so the two boxes can then be in a combination that clicking Check3 alone does not
    // allow.
    click(ui.Check3);
    click(ui.Option2);
    click(ui.Option1);
    EXPECT_TRUE(ui.Check4->isEnabled());
    EXPECT_FALSE(ui.Text3->isEnabled());
    click(ui.Check4);
    EXPECT_TRUE(ui.Text3->isEnabled());
    EXPECT_EQ(ui.Check3->state(), 0);
}

TEST_F(Form1Behaviour, DummyModeFreesText3ForAGrayedCheck4) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Graying Check4 locks Text3 as unchecking does, but the return to dummy mode frees Text3 for
    // state 2 as well; with state 0 it stays locked, as the test before this one shows.
    ui.Check4->setState(2);
    EXPECT_FALSE(ui.Text3->isEnabled());
    click(ui.Option2);
    EXPECT_FALSE(ui.Text3->isEnabled());
    click(ui.Option1);
    EXPECT_TRUE(ui.Text3->isEnabled());
}

TEST_F(Form1Behaviour, NeitherModeIsReachableByAssignmentAndPreviewsAsDummy) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Only assignment leads here: clicking the selected button leaves it selected, and selecting
    // either button deselects the other.
    ui.Option1->setSelected(false);
    EXPECT_FALSE(ui.Option1->isSelected());
    EXPECT_FALSE(ui.Option2->isSelected());
    EXPECT_EQ(selectedMode(w.values()), NameMode::None);
    ui.Option2->setSelected(true);
    ui.Option1->setSelected(true);
    EXPECT_TRUE(ui.Option1->isSelected());
    EXPECT_FALSE(ui.Option2->isSelected());
}

TEST_F(Form1Behaviour, ClearFromRenameModeReachesTheResetState) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Check3 is left out, because unchecking it would clear and lock Check4.
    for (ToggleCheckBox* box : {ui.Check1, ui.Check2, ui.Check4, ui.Check5, ui.Check6, ui.Check7})
        click(box);
    ui.Text4->setText(QStringLiteral("DISC"));
    ui.Text3->setText(QStringLiteral("doc"));
    ui.Text5->setText(QStringLiteral("-"));
    ui.txtPass->setText(QStringLiteral("/src"));
    ui.txtPass2->setText(QStringLiteral("/dst"));
    ui.Text1->setText(QStringLiteral("comment"));
    // A grayed box has to come back to 0 as a checked one does.
    ui.Check6->setState(2);
    // Comes last, since it locks several of the controls that clearing must still reach.
    click(ui.Option2);
    click(ui.Command4);
    expectResetState(w);
    EXPECT_FALSE(harness.settingsFolder.exists(QStringLiteral("Brindle.ini")));
}

TEST_F(Form1Behaviour, ClearInTheResetStateRunsNoHandler) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // The spies are made after the start, so they count only the signals that clearing sends. A
    // QSignalSpy cannot be copied or moved, hence the pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (ToggleCheckBox* box :
         {ui.Check1, ui.Check2, ui.Check3, ui.Check4, ui.Check5, ui.Check6, ui.Check7})
        spies.push_back(std::make_unique<QSignalSpy>(box, &QCheckBox::stateChanged));
    for (QLineEdit* edit : {ui.txtPass, ui.txtPass2, ui.Text2, ui.Text3, ui.Text4, ui.Text5})
        spies.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::textChanged));
    spies.push_back(std::make_unique<QSignalSpy>(ui.Text1, &QPlainTextEdit::textChanged));
    for (OptionButton* option : {ui.Option1, ui.Option2})
        spies.push_back(std::make_unique<QSignalSpy>(option, &OptionButton::selected));
    // A marker: any redraw of the preview would overwrite it.
    ui.Label4->setText(QStringLiteral("untouched"));
    click(ui.Command4);
    for (const auto& spy : spies) EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(ui.Label4->text(), u"untouched");
}

TEST_F(Form1Behaviour, SeparatorDropsTypedSlashDotAndBackslashButNotPastedOnes) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    click(ui.Check7);
    ui.Text5->setFocus();
    QTest::keyClick(ui.Text5, Qt::Key_End);
    // The dropped "/" leaves Text5 as it was, so only an outdated label can show that the key
    // press redraws the preview.
    ui.Label4->setText(QStringLiteral("stale"));
    QTest::keyClick(ui.Text5, '/');
    EXPECT_EQ(ui.Text5->text(), u"_");
    EXPECT_EQ(ui.Label4->text(), kPreviewReset);  // the key press redraws all the same
    // From "a.b\c/d" the ".", "\" and "/" are dropped one by one and the letters stay, which gives
    // "_abcd". Backspace is not held back and removes the "d".
    QTest::keyClicks(ui.Text5, QStringLiteral("a.b\\c/d"));
    EXPECT_EQ(ui.Text5->text(), u"_abcd");
    QTest::keyClick(ui.Text5, Qt::Key_Backspace);
    EXPECT_EQ(ui.Text5->text(), u"_abc");

    // Ctrl+V in a line edit reads the application's own clipboard, not harness.clipboard, which
    // the menu's edit commands use.
    QGuiApplication::clipboard()->setText(QStringLiteral("/.\\"));
    QTest::keyClick(ui.Text5, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui.Text5->text(), u"_abc/.\\");
}

TEST_F(Form1Behaviour, EditCommandsWorkOnTheCommentWhereverTheFocusAndWhileDisabled) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    ui.Text1->setFocus();
    QTest::keyClicks(ui.Text1, QStringLiteral("one"));
    QTest::keyClick(ui.Text1, Qt::Key_Return);
    QTest::keyClicks(ui.Text1, QStringLiteral("two"));
    EXPECT_EQ(ui.Text1->text(), u"one\r\ntwo");
    ui.Text1->selectAll();
    // Takes the focus away from the comment, so the commands below cannot depend on the focused
    // control.
    ui.Command1->setFocus();

    ui.mnuCopy->trigger();
    EXPECT_EQ(harness.clipboard.content, u"one\r\ntwo");
    ui.mnuCut->trigger();
    EXPECT_TRUE(ui.Text1->text().isEmpty());
    ui.mnuPaste->trigger();
    // The first paste fills the emptied comment and leaves the caret at its end, so the second
    // adds the same text there, with no break between "two" and "one".
    ui.mnuPaste->trigger();
    EXPECT_EQ(ui.Text1->text(), u"one\r\ntwoone\r\ntwo");

    // Rename mode disables the comment, yet the menu's commands must go on changing it.
    click(ui.Option2);
    ASSERT_FALSE(ui.Text1->isEnabled());
    ui.Text1->selectAll();
    harness.clipboard.content.clear();
    ui.mnuPaste->trigger();  // no text on the clipboard deletes the selection
    EXPECT_TRUE(ui.Text1->text().isEmpty());
    ui.mnuCopy->trigger();  // copying nothing leaves the empty text
    EXPECT_TRUE(harness.clipboard.content.isEmpty());
    // A lone LF from the clipboard must read back as CR LF.
    harness.clipboard.content = QStringLiteral("a\nb");
    ui.mnuPaste->trigger();
    EXPECT_EQ(ui.Text1->text(), u"a\r\nb");
}

TEST_F(Form1Behaviour, CommentKeepsItsTextWholeAcrossLineBreaksAndNoBreakSpaces) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // Covers a no-break space, an empty line and a blank at the end. The two breaks make three
    // blocks, the middle one empty.
    const QString text = QStringLiteral("a\u00a0b\r\n\r\nc ");
    ui.Text1->setText(text);
    EXPECT_EQ(ui.Text1->text(), text);
    EXPECT_EQ(ui.Text1->blockCount(), 3);
    EXPECT_EQ(ui.Text1->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(Form1Behaviour, LockedFolderFieldsRefuseTypingAndText3TakesFiveCharacters) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    ui.txtPass->setText(QStringLiteral("/src"));
    ui.txtPass->setFocus();
    QTest::keyClicks(ui.txtPass, QStringLiteral("xyz"));
    EXPECT_EQ(ui.txtPass->text(), u"/src");
    // The field refuses typing but is not disabled, so its path can still be selected.
    ui.txtPass->selectAll();
    EXPECT_EQ(ui.txtPass->selectedText(), u"/src");

    click(ui.Check4);
    ui.Text3->setFocus();
    // Typing replaces the selected "txt", so all five places are free and the "f" and "g" are
    // lost.
    ui.Text3->selectAll();
    QTest::keyClicks(ui.Text3, QStringLiteral("abcdefg"));
    EXPECT_EQ(ui.Text3->text(), u"abcde");
}

TEST_F(Form1Behaviour, TabVisitsTheControlsInTheLaidOutOrder) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    // QApplication::focusWidget() gives a widget only while a window of the application is active.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), ui.Command1);
    // Tab passes over disabled widgets, so the four texts are freed first to take their places in
    // the order.
    for (ToggleCheckBox* box : {ui.Check1, ui.Check2, ui.Check4, ui.Check7}) click(box);
    // The round starts here whichever control the clicks left with the focus.
    ui.Command1->setFocus(Qt::OtherFocusReason);

    // Twenty stops, the last being Command1 again, so the order closes into a ring. Option2 is not
    // among them because Option1 is the selected one of the pair.
    const QWidget* expected[] = {ui.cmdFolder, ui.txtPass,  ui.Command2, ui.txtPass2, ui.Command3,
                                 ui.Text1,     ui.Command4, ui.Check2,   ui.Text2,    ui.Check4,
                                 ui.Text3,     ui.Check1,   ui.Text4,    ui.Check5,   ui.Check6,
                                 ui.Check3,    ui.Check7,   ui.Text5,    ui.Option1,  ui.Command1};
    for (const QWidget* next : expected) {
        // The key goes to whichever control has the focus now, so each step sets out from where
        // the previous one arrived.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "expected " << next->metaObject()->className();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), ui.Option1);

    // The option pair is one stop: the selected button's.
    click(ui.Option2);
    ui.Text5->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(ui.Text5, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui.Option2);
    QTest::keyClick(ui.Option2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui.Command1);
}

TEST_F(Form1Behaviour, EnterAndSpacePressAFocusedButton) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // Check5 serves as the sign that the button ran: clearing sets it back to 0, and it is
        // checked again for the second key.
        click(ui.Check5);
        ASSERT_EQ(ui.Check5->state(), 1);
        ui.Command4->setFocus();
        QTest::keyClick(ui.Command4, key);
        EXPECT_EQ(ui.Check5->state(), 0) << int(key);
    }
}

// A folder where the settings file should be: the file can be neither read nor written.
TEST_F(Form1Behaviour, ASaveThatFailsAtExitSaysSo) {
    // ProfileFile::load gives nothing for a path that exists but is no regular file, so
    // saveWindowSettings returns false before it writes anything.
    ASSERT_TRUE(QDir(harness.settingsFolder.path()).mkdir(QStringLiteral("Brindle.ini")));
    Form1& w = startShown();
    const Form1Controls ui(w);
    click(ui.Command3);
    // Exactly one message: the failed reading at the start reports nothing, only the failed save
    // does.
    ASSERT_EQ(harness.messages.shown.size(), 1);
    EXPECT_TRUE(harness.messages.shown.front().text.contains(u"設定を保存できませんでした"));
    EXPECT_EQ(harness.messages.shown.front().icon, MessageIcon::Warning);
    // The failed save does not keep the program from ending.
    EXPECT_EQ(harness.programEnds, 1);
}

TEST_F(Form1Behaviour, FolderPickerCancelLeavesTheFieldAsItWas) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    ui.txtPass->setText(QStringLiteral("/old"));
    // A choice whose first member is false is a cancel; it brings no question, unlike a choice
    // without a path.
    harness.folders.answers = {FolderChoice{false, QString()}};
    click(ui.cmdFolder);
    EXPECT_EQ(ui.txtPass->text(), u"/old");
    EXPECT_TRUE(harness.messages.shown.isEmpty());
    EXPECT_EQ(harness.folders.prompts, QStringList{QStringLiteral("フォルダを選択してください。")});
    // It opens at the folder the box names.
    EXPECT_EQ(harness.folders.startFolders, QStringList{QStringLiteral("/old")});
}

TEST_F(Form1Behaviour, FolderPickerAsksAgainForAChoiceWithoutAPath) {
    struct Case {
        const char* name;
        MessageAnswer secondAnswer;
        QString expected;
    };
    for (const Case& c : {Case{"retry then OK", MessageAnswer::Ok, QStringLiteral("/picked/")},
                          Case{"retry then Cancel", MessageAnswer::Cancel, QString()}}) {
        SCOPED_TRACE(c.name);
        // Each case has a harness of its own, so that answers and records left by the first do not
        // reach the second.
        Form1Harness local;
        Form1& w = local.start();
        const Form1Controls ui(w);
        // Two choices without a path each bring up the question. OK to the second one opens the
        // picker a third time, which gives "/picked/"; Cancel ends it after two prompts and leaves
        // txtPass2 empty. The third answer then stays unused.
        local.folders.answers = {FolderChoice{true, QString()}, FolderChoice{true, QString()},
                                 FolderChoice{true, QStringLiteral("/picked/")}};
        local.messages.answers = {MessageAnswer::Ok, c.secondAnswer};
        ui.mnuSave->trigger();
        EXPECT_EQ(ui.txtPass2->text(), c.expected);
        EXPECT_TRUE(ui.txtPass->text().isEmpty());
        // Fatal, because front() must not be called on an empty list.
        ASSERT_EQ(local.messages.shown.size(), 2);
        const MessageRequest& retry = local.messages.shown.front();
        EXPECT_EQ(retry.text, QStringLiteral("クリックでフォルダ選択してください。フォルダの選択を"
                                             "中止する場合はｷｬﾝｾﾙをクリックしてください。"));
        EXPECT_EQ(retry.buttons, MessageButtons::OkCancel);
        EXPECT_EQ(retry.icon, MessageIcon::Information);
        EXPECT_EQ(retry.title, QStringLiteral("Brindle"));
        EXPECT_EQ(local.folders.prompts.size(), c.secondAnswer == MessageAnswer::Ok ? 3 : 2);
    }
}

TEST_F(Form1Behaviour, FolderPickersFillTheirOwnFieldsOnly) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    harness.folders.answers = {FolderChoice{true, QStringLiteral("/a")},
                               FolderChoice{true, QStringLiteral("/b")},
                               FolderChoice{true, QStringLiteral("/c")}};
    // Shows that filling in a folder does not redraw the preview.
    ui.Label4->setText(QStringLiteral("untouched"));
    // The menu command and cmdFolder fill the same field, txtPass, while Command2 fills txtPass2.
    // Different paths show which prompt filled which field, and that "/c" replaces "/a".
    ui.mnuOpen->trigger();
    EXPECT_EQ(ui.txtPass->text(), u"/a");
    click(ui.Command2);
    EXPECT_EQ(ui.txtPass2->text(), u"/b");
    click(ui.cmdFolder);
    EXPECT_EQ(ui.txtPass->text(), u"/c");
    EXPECT_EQ(ui.Label4->text(), u"untouched");
}

}  // namespace
