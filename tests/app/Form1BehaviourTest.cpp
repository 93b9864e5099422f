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

#include <gtest/gtest.h>

namespace {

const QString kPreviewReset = QStringLiteral("概存ファイル名.txt");

class Form1Behaviour : public testing::Test {
protected:
    Form1& startShown() { return harness.startShown(); }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    Form1Harness harness;
};

// The reset state, control by control.
void expectResetState(const Form1& w) {
    EXPECT_TRUE(w.Option1->isSelected());
    EXPECT_FALSE(w.Option2->isSelected());
    const ToggleCheckBox* unchecked[] = {w.Check1, w.Check2, w.Check4,
                                         w.Check5, w.Check6, w.Check7};
    for (const ToggleCheckBox* box : unchecked) {
        EXPECT_EQ(box->state(), 0) << box->text().toStdString();
        EXPECT_TRUE(box->isEnabled()) << box->text().toStdString();
    }
    EXPECT_EQ(w.Check3->state(), 1);
    EXPECT_TRUE(w.Check3->isEnabled());
    EXPECT_EQ(w.Text3->text(), u"txt");
    EXPECT_EQ(w.Text5->text(), u"_");
    for (const QLineEdit* edit : {w.Text2, w.Text4}) EXPECT_TRUE(edit->text().isEmpty());
    for (const QLineEdit* edit : {w.Text2, w.Text3, w.Text4, w.Text5})
        EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(w.txtPass->text().isEmpty());
    EXPECT_TRUE(w.txtPass2->text().isEmpty());
    EXPECT_TRUE(w.Text1->text().isEmpty());
    for (const QWidget* enabled : std::initializer_list<const QWidget*>{
             w.txtPass, w.txtPass2, w.Text1, w.Command2, w.Label2, w.Label3, w.cmdFolder,
             w.Command1, w.Command3, w.Command4, w.Option1, w.Option2})
        EXPECT_TRUE(enabled->isEnabled());
    EXPECT_TRUE(w.mnuSave->isEnabled());
    EXPECT_EQ(w.Label4->text(), kPreviewReset);
}

TEST_F(Form1Behaviour, StartsWithoutSettingsInTheResetStateAndWritesNothing) {
    Form1& w = startShown();
    expectResetState(w);
    EXPECT_EQ(w.windowTitle(), u"Brindle");
    EXPECT_EQ(w.centralWidget()->size(), QSize(421, 360));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(harness.settingsFolder.exists(QStringLiteral("Brindle.ini")));
}

TEST_F(Form1Behaviour, EachCheckBoxEnablesItsTextOnlyWhileCheckedAndKeepsTheText) {
    Form1& w = startShown();
    struct Link {
        ToggleCheckBox* box;
        QLineEdit* text;
        QString typed;
        QString previewWhenChecked;
    };
    const Link links[] = {
        {w.Check1, w.Text4, QStringLiteral("DISC"), QStringLiteral("DISC_概存ファイル名.txt")},
        {w.Check2, w.Text2, QStringLiteral("CD1"), QStringLiteral("概存ファイル名_CD1.txt")},
        {w.Check4, w.Text3, QStringLiteral("x"), QStringLiteral("概存ファイル名.txtx")},
        {w.Check7, w.Text5, QStringLiteral("-"), QStringLiteral("概存ファイル名.txt")},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.box->text().toStdString());
        const QString before = link.text->text();
        click(link.box);
        EXPECT_EQ(link.box->state(), 1);
        EXPECT_TRUE(link.text->isEnabled());
        link.text->setFocus();
        QTest::keyClick(link.text, Qt::Key_End);
        QTest::keyClicks(link.text, link.typed);
        EXPECT_EQ(w.Label4->text(), link.previewWhenChecked);
        click(link.box);
        EXPECT_EQ(link.box->state(), 0);
        EXPECT_FALSE(link.text->isEnabled());
        EXPECT_EQ(link.text->text(), before + link.typed);
        link.text->setText(before);
    }
    // The separator stays in use while its box is locked again.
    w.Text5->setText(QStringLiteral("-"));
    click(w.Check5);
    EXPECT_TRUE(w.Label4->text().startsWith(u"概存ファイル名-"));
}

TEST_F(Form1Behaviour, UncheckingCheck3ClearsAndLocksCheck4AndItsText) {
    Form1& w = startShown();
    click(w.Check4);
    ASSERT_TRUE(w.Text3->isEnabled());
    click(w.Check3);
    EXPECT_EQ(w.Check4->state(), 0);
    EXPECT_FALSE(w.Check4->isEnabled());
    EXPECT_FALSE(w.Text3->isEnabled());
    EXPECT_EQ(w.Label4->text(), u"概存ファイル名");
    click(w.Check3);
    EXPECT_TRUE(w.Check4->isEnabled());
    EXPECT_EQ(w.Check4->state(), 0);
    EXPECT_EQ(w.Label4->text(), kPreviewReset);
}

TEST_F(Form1Behaviour, GrayedBoxCountsAsUncheckedAndAUserClickClearsIt) {
    Form1& w = startShown();
    ASSERT_TRUE(w.Check1->setState(2));
    EXPECT_EQ(w.Check1->state(), 2);
    EXPECT_FALSE(w.Text4->isEnabled());
    EXPECT_FALSE(nameOptions(w.values(), NameMode::Dummy).AddHead);
    click(w.Check1);
    EXPECT_EQ(w.Check1->state(), 0);
    click(w.Check1);
    EXPECT_EQ(w.Check1->state(), 1);
    EXPECT_FALSE(w.Check1->setState(3));
    EXPECT_EQ(w.Check1->state(), 1);
}

TEST_F(Form1Behaviour, RenameModeLocksTheNineControlsAndDummyModeFreesThemAgain) {
    Form1& w = startShown();
    click(w.Check4);
    click(w.Option2);
    EXPECT_TRUE(w.Option2->isSelected());
    EXPECT_FALSE(w.Option1->isSelected());
    for (const QWidget* locked : std::initializer_list<const QWidget*>{
             w.Check4, w.Text3, w.txtPass2, w.Text1, w.Check3, w.Command2, w.Label2, w.Label3})
        EXPECT_FALSE(locked->isEnabled());
    EXPECT_FALSE(w.mnuSave->isEnabled());
    for (const QWidget* free : std::initializer_list<const QWidget*>{
             w.txtPass, w.cmdFolder, w.Command1, w.Check1, w.Check2, w.Check5, w.Check6, w.Check7})
        EXPECT_TRUE(free->isEnabled());
    EXPECT_EQ(w.Label4->text(), u"概存ファイル名.***");

    click(w.Option2);  // selecting the selected button runs nothing
    EXPECT_TRUE(w.Option2->isSelected());

    click(w.Option1);
    for (const QWidget* freed : std::initializer_list<const QWidget*>{
             w.Check4, w.Text3, w.txtPass2, w.Text1, w.Check3, w.Command2, w.Label2, w.Label3})
        EXPECT_TRUE(freed->isEnabled());
    EXPECT_TRUE(w.mnuSave->isEnabled());
    EXPECT_EQ(w.Label4->text(), u"概存ファイル名.txt");
}

TEST_F(Form1Behaviour, DummyModeAfterRenameFreesCheck4EvenWithCheck3Unchecked) {
    Form1& w = startShown();
    click(w.Check3);
    click(w.Option2);
    click(w.Option1);
    EXPECT_TRUE(w.Check4->isEnabled());
    EXPECT_FALSE(w.Text3->isEnabled());
    click(w.Check4);
    EXPECT_TRUE(w.Text3->isEnabled());
    EXPECT_EQ(w.Check3->state(), 0);
}

TEST_F(Form1Behaviour, DummyModeFreesText3ForAGrayedCheck4) {
    Form1& w = startShown();
    w.Check4->setState(2);
    EXPECT_FALSE(w.Text3->isEnabled());
    click(w.Option2);
    EXPECT_FALSE(w.Text3->isEnabled());
    click(w.Option1);
    EXPECT_TRUE(w.Text3->isEnabled());
}

TEST_F(Form1Behaviour, NeitherModeIsReachableByAssignmentAndPreviewsAsDummy) {
    Form1& w = startShown();
    w.Option1->setSelected(false);
    EXPECT_FALSE(w.Option1->isSelected());
    EXPECT_FALSE(w.Option2->isSelected());
    EXPECT_EQ(selectedMode(w.values()), NameMode::None);
    w.Option2->setSelected(true);
    w.Option1->setSelected(true);
    EXPECT_TRUE(w.Option1->isSelected());
    EXPECT_FALSE(w.Option2->isSelected());
}

TEST_F(Form1Behaviour, ClearFromRenameModeReachesTheResetState) {
    Form1& w = startShown();
    for (ToggleCheckBox* box : {w.Check1, w.Check2, w.Check4, w.Check5, w.Check6, w.Check7})
        click(box);
    w.Text4->setText(QStringLiteral("DISC"));
    w.Text3->setText(QStringLiteral("doc"));
    w.Text5->setText(QStringLiteral("-"));
    w.txtPass->setText(QStringLiteral("/src"));
    w.txtPass2->setText(QStringLiteral("/dst"));
    w.Text1->setText(QStringLiteral("comment"));
    w.Check6->setState(2);
    click(w.Option2);
    click(w.Command4);
    expectResetState(w);
    EXPECT_FALSE(harness.settingsFolder.exists(QStringLiteral("Brindle.ini")));
}

TEST_F(Form1Behaviour, ClearInTheResetStateRunsNoHandler) {
    Form1& w = startShown();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (ToggleCheckBox* box :
         {w.Check1, w.Check2, w.Check3, w.Check4, w.Check5, w.Check6, w.Check7})
        spies.push_back(std::make_unique<QSignalSpy>(box, &QCheckBox::stateChanged));
    for (QLineEdit* edit : {w.txtPass, w.txtPass2, w.Text2, w.Text3, w.Text4, w.Text5})
        spies.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::textChanged));
    spies.push_back(std::make_unique<QSignalSpy>(w.Text1, &QPlainTextEdit::textChanged));
    for (OptionButton* option : {w.Option1, w.Option2})
        spies.push_back(std::make_unique<QSignalSpy>(option, &OptionButton::selected));
    w.Label4->setText(QStringLiteral("untouched"));
    click(w.Command4);
    for (const auto& spy : spies) EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(w.Label4->text(), u"untouched");
}

TEST_F(Form1Behaviour, SeparatorDropsTypedSlashDotAndBackslashButNotPastedOnes) {
    Form1& w = startShown();
    click(w.Check7);
    w.Text5->setFocus();
    QTest::keyClick(w.Text5, Qt::Key_End);
    w.Label4->setText(QStringLiteral("stale"));
    QTest::keyClick(w.Text5, '/');
    EXPECT_EQ(w.Text5->text(), u"_");
    EXPECT_EQ(w.Label4->text(), kPreviewReset);  // the key press redraws all the same
    QTest::keyClicks(w.Text5, QStringLiteral("a.b\\c/d"));
    EXPECT_EQ(w.Text5->text(), u"_abcd");
    QTest::keyClick(w.Text5, Qt::Key_Backspace);
    EXPECT_EQ(w.Text5->text(), u"_abc");

    QGuiApplication::clipboard()->setText(QStringLiteral("/.\\"));
    QTest::keyClick(w.Text5, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Text5->text(), u"_abc/.\\");
}

TEST_F(Form1Behaviour, EditCommandsWorkOnTheCommentWhereverTheFocusAndWhileDisabled) {
    Form1& w = startShown();
    w.Text1->setFocus();
    QTest::keyClicks(w.Text1, QStringLiteral("one"));
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QTest::keyClicks(w.Text1, QStringLiteral("two"));
    EXPECT_EQ(w.Text1->text(), u"one\r\ntwo");
    w.Text1->selectAll();
    w.Command1->setFocus();

    w.mnuCopy->trigger();
    EXPECT_EQ(harness.clipboard.content, u"one\r\ntwo");
    w.mnuCut->trigger();
    EXPECT_TRUE(w.Text1->text().isEmpty());
    w.mnuPaste->trigger();
    w.mnuPaste->trigger();
    EXPECT_EQ(w.Text1->text(), u"one\r\ntwoone\r\ntwo");

    click(w.Option2);
    ASSERT_FALSE(w.Text1->isEnabled());
    w.Text1->selectAll();
    harness.clipboard.content.clear();
    w.mnuPaste->trigger();  // no text on the clipboard deletes the selection
    EXPECT_TRUE(w.Text1->text().isEmpty());
    w.mnuCopy->trigger();  // copying nothing leaves the empty text
    EXPECT_TRUE(harness.clipboard.content.isEmpty());
    harness.clipboard.content = QStringLiteral("a\nb");
    w.mnuPaste->trigger();
    EXPECT_EQ(w.Text1->text(), u"a\r\nb");
}

TEST_F(Form1Behaviour, CommentKeepsItsTextWholeAcrossLineBreaksAndNoBreakSpaces) {
    Form1& w = startShown();
    const QString text = QStringLiteral("a\u00a0b\r\n\r\nc ");
    w.Text1->setText(text);
    EXPECT_EQ(w.Text1->text(), text);
    EXPECT_EQ(w.Text1->blockCount(), 3);
    EXPECT_EQ(w.Text1->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(Form1Behaviour, LockedFolderFieldsRefuseTypingAndText3TakesFiveCharacters) {
    Form1& w = startShown();
    w.txtPass->setText(QStringLiteral("/src"));
    w.txtPass->setFocus();
    QTest::keyClicks(w.txtPass, QStringLiteral("xyz"));
    EXPECT_EQ(w.txtPass->text(), u"/src");
    w.txtPass->selectAll();
    EXPECT_EQ(w.txtPass->selectedText(), u"/src");

    click(w.Check4);
    w.Text3->setFocus();
    w.Text3->selectAll();
    QTest::keyClicks(w.Text3, QStringLiteral("abcdefg"));
    EXPECT_EQ(w.Text3->text(), u"abcde");
}

TEST_F(Form1Behaviour, TabVisitsTheControlsInTheLaidOutOrder) {
    Form1& w = startShown();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.Command1);
    for (ToggleCheckBox* box : {w.Check1, w.Check2, w.Check4, w.Check7}) click(box);
    w.Command1->setFocus(Qt::OtherFocusReason);

    const QWidget* expected[] = {w.cmdFolder, w.txtPass,  w.Command2, w.txtPass2, w.Command3,
                                 w.Text1,     w.Command4, w.Check2,   w.Text2,    w.Check4,
                                 w.Text3,     w.Check1,   w.Text4,    w.Check5,   w.Check6,
                                 w.Check3,    w.Check7,   w.Text5,    w.Option1,  w.Command1};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "expected " << next->metaObject()->className();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w.Option1);

    // The option pair is one stop: the selected button's.
    click(w.Option2);
    w.Text5->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.Text5, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Option2);
    QTest::keyClick(w.Option2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Command1);
}

TEST_F(Form1Behaviour, EnterAndSpacePressAFocusedButton) {
    Form1& w = startShown();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        click(w.Check5);
        ASSERT_EQ(w.Check5->state(), 1);
        w.Command4->setFocus();
        QTest::keyClick(w.Command4, key);
        EXPECT_EQ(w.Check5->state(), 0) << int(key);
    }
}

TEST_F(Form1Behaviour, FolderPickerCancelLeavesTheFieldAsItWas) {
    Form1& w = startShown();
    w.txtPass->setText(QStringLiteral("/old"));
    harness.folders.answers = {FolderChoice{false, QString()}};
    click(w.cmdFolder);
    EXPECT_EQ(w.txtPass->text(), u"/old");
    EXPECT_TRUE(harness.messages.shown.isEmpty());
    EXPECT_EQ(harness.folders.prompts, QStringList{QStringLiteral("フォルダを選択してください。")});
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
        Form1Harness local;
        Form1& w = local.start();
        local.folders.answers = {FolderChoice{true, QString()}, FolderChoice{true, QString()},
                                 FolderChoice{true, QStringLiteral("/picked/")}};
        local.messages.answers = {MessageAnswer::Ok, c.secondAnswer};
        w.mnuSave->trigger();
        EXPECT_EQ(w.txtPass2->text(), c.expected);
        EXPECT_TRUE(w.txtPass->text().isEmpty());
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
    harness.folders.answers = {FolderChoice{true, QStringLiteral("/a")},
                               FolderChoice{true, QStringLiteral("/b")},
                               FolderChoice{true, QStringLiteral("/c")}};
    w.Label4->setText(QStringLiteral("untouched"));
    w.mnuOpen->trigger();
    EXPECT_EQ(w.txtPass->text(), u"/a");
    click(w.Command2);
    EXPECT_EQ(w.txtPass2->text(), u"/b");
    click(w.cmdFolder);
    EXPECT_EQ(w.txtPass->text(), u"/c");
    EXPECT_EQ(w.Label4->text(), u"untouched");
}

}  // namespace
