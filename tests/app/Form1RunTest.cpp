/*
 * Takes the main window through whole runs: clicks, keys and input-method commits go in, and the
 * checks look at the files on disk, the messages, the progress log and whether a settings file was
 * written. The harness answers the folder dialogs and counts program ends, so a test can go on
 * after Exit. A run happens inside the click that starts it, so a test acts in the middle of one
 * through harness.events.onYield. Some tests start a second window on the same harness to see what
 * the settings file carries over; others write that file first.
 */
#include "app/CommandButton.h"
#include "app/CommentBox.h"
#include "platform/CodePage932.h"
#include "tests/app/Form1Harness.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ToggleCheckBox.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kIni = QStringLiteral("Brindle.ini");

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Japanese text arrives through the input method, not as key presses.
void commitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

// A source folder of two files last modified on 20 May 2002, and an empty destination.
struct RunFolders {
    RunFolders() {
        const QDateTime modified(QDate(2002, 5, 20), QTime(9, 15));
        // The sizes fix the expected names: 1126 / 1024 is 1.0996, which shows as "1,1KB", while
        // 512 stays below 1024 and shows as "512,Byte".
        for (const auto& [name, size] : {std::pair{"a.doc", 1126}, std::pair{"b.xls", 512}}) {
            QFile file(source.addFile(QString::fromLatin1(name), QByteArray(size, 'x')));
            // setFileTime needs an open file, and ReadWrite keeps the contents where WriteOnly
            // alone would cut them to nothing and change the size in the name.
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(modified, QFileDevice::FileModificationTime))
                ADD_FAILURE() << "cannot date " << name;
        }
        // Must be left alone by a run: it gets no dummy, and the rename run keeps its name.
        source.addFile(QStringLiteral(".hidden"));
    }
    TempFolder source;
    TempFolder destination;
};

// googletest builds a new fixture for every test, so settings, folders and counters start afresh.
// Within one test they carry over from window to window.
class Form1Run : public testing::Test {
protected:
    Form1& startShown() { return harness.startShown(); }
    // Picks both folders through the browse buttons.
    void pickFolders(Form1& w) {
        const Form1Controls ui(w);
        // The answers are taken in order, so the clicks must come source first, destination
        // second.
        harness.folders.answers = {FolderChoice{true, folders.source.path()},
                                   FolderChoice{true, folders.destination.path()}};
        click(ui.cmdFolder);
        click(ui.Command2);
    }
    // Tells that a file exists, not how often it was written. To catch a second save, a test calls
    // forgetSave() after the first and looks again.
    bool saved() const { return harness.settingsFolder.exists(kIni); }
    void forgetSave() { QFile::remove(harness.settingsPath()); }

    Form1Harness harness;
    RunFolders folders;
};

TEST_F(Form1Run, CreateAsANewUserWritesTheDummiesThenSaves) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    pickFolders(w);
    ui.Text1->setFocus();
    commitText(ui.Text1, QStringLiteral("コメント"));
    QTest::keyClick(ui.Text1, Qt::Key_Return);
    QTest::keyClick(ui.Text1, '2');
    commitText(ui.Text1, QStringLiteral("行目"));
    click(ui.Check5);
    click(ui.Check6);
    click(ui.Command1);

    EXPECT_EQ(folders.destination.entries(),
              (QStringList{QStringLiteral("a_2002年5月20日_1,1KB.txt"),
                           QStringLiteral("b_2002年5月20日_512,Byte.txt")}));
    // The dummy holds the comment in code page 932, with a line end after the last line too,
    // though none was typed there.
    const QByteArray content = codepage932::encode(u"コメント\r\n2行目\r\n");
    EXPECT_EQ(folders.destination.read(QStringLiteral("a_2002年5月20日_1,1KB.txt")), content);
    ASSERT_FALSE(harness.messages.shown.isEmpty());
    EXPECT_EQ(harness.messages.shown.last().text, u"ダミー作成完了！");
    EXPECT_EQ(harness.progress.opened, QList<NameMode>{NameMode::Dummy});
    EXPECT_TRUE(saved());
}

TEST_F(Form1Run, TheMenuStartsARenameRunInRenameMode) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    pickFolders(w);
    click(ui.Option2);
    click(ui.Check6);
    ui.mnuMake->trigger();
    // Renaming works in the source folder: the files keep their own extension, and the destination
    // stays empty although one was picked.
    EXPECT_EQ(folders.source.entries(),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("a_1,1KB.doc"),
                           QStringLiteral("b_512,Byte.xls")}));
    EXPECT_TRUE(folders.destination.entries().isEmpty());
    EXPECT_TRUE(saved());
}

TEST_F(Form1Run, CreateThatStopsAtACheckStillSaves) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    click(ui.Command1);
    ASSERT_EQ(harness.messages.shown.size(), 1);
    EXPECT_EQ(harness.messages.shown.front().text, u"作成元フォルダを指定してください");
    EXPECT_TRUE(saved());
}

TEST_F(Form1Run, ASecondCreateDuringTheRunIsIgnored) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    pickFolders(w);
    // This click arrives while the outer one is still on the stack. A nested run would open a
    // second progress window and add its own values to 0 and 1.
    harness.events.onYield = [&](int) { click(ui.Command1); };
    click(ui.Command1);
    EXPECT_EQ(harness.progress.opened.size(), 1);
    EXPECT_EQ(harness.progress.values, (QList<int>{0, 1}));
    EXPECT_EQ(harness.messages.shown.size(), 1);
}

// The run reads the comment for every file: a change during its yield before the third file
// shows from that file on, whether assigned or typed.
TEST_F(Form1Run, ACommentChangedDuringTheRunAppliesFromTheNextFile) {
    folders.source.addFile(QStringLiteral("c.ppt"));
    struct Change {
        const char* name;
        std::function<void(CommentBox&)> make;
        QString expected;
    };
    const Change changes[] = {
        {"setText", [](CommentBox& box) { box.setText(QStringLiteral("新")); },
         QStringLiteral("新\r\n")},
        {"typing",
         [](CommentBox& box) {
             box.setFocus();
             box.moveCursor(QTextCursor::End);
             QTest::keyClick(&box, Qt::Key_Return);
             QTest::keyClicks(&box, QStringLiteral("2"));
         },
         QStringLiteral("旧\r\n2\r\n")},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Each pass gets its own empty destination, so no file of the pass before can stand in for
        // one this run should write.
        TempFolder destination;
        Form1& w = startShown();
        const Form1Controls ui(w);
        harness.folders.answers = {FolderChoice{true, folders.source.path()},
                                   FolderChoice{true, destination.path()}};
        click(ui.cmdFolder);
        click(ui.Command2);
        ui.Text1->setText(QStringLiteral("旧"));
        // The harness counts yields across runs, so without this the second pass would not meet
        // number 1 at the same place.
        harness.events.count = 0;
        // The second yield comes before the third file.
        harness.events.onYield = [&](int yields) {
            if (yields == 1) change.make(*ui.Text1);
        };
        click(ui.Command1);
        harness.events.onYield = nullptr;
        const QByteArray before = codepage932::encode(u"旧\r\n");
        EXPECT_EQ(destination.read(QStringLiteral("a.txt")), before);
        EXPECT_EQ(destination.read(QStringLiteral("b.txt")), before);
        EXPECT_EQ(destination.read(QStringLiteral("c.txt")), codepage932::encode(change.expected));
    }
}

TEST_F(Form1Run, ExitDuringTheRunSavesOnceEndsAndProcessesNoFurtherFile) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    pickFolders(w);
    bool savedByExit = false;
    harness.events.onYield = [&](int) {
        click(ui.Command3);
        // Notes the save made by Exit and removes the file at once, so a later save would show up
        // as a new file.
        savedByExit = saved();
        forgetSave();
    };
    click(ui.Command1);
    EXPECT_TRUE(savedByExit);
    // The program end is counted and the code runs on, so the run itself has to stop: no dummy and
    // no closing message.
    EXPECT_EQ(harness.programEnds, 1);
    EXPECT_TRUE(folders.destination.entries().isEmpty());
    EXPECT_TRUE(harness.messages.shown.isEmpty());
    EXPECT_FALSE(saved());  // neither the Create nor a later close saves again
    w.close();
    EXPECT_FALSE(saved());
}

TEST_F(Form1Run, ClosingDuringTheRunSavesStopsTheRunAndCloses) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    pickFolders(w);
    bool savedByClose = false;
    harness.events.onYield = [&](int) {
        // close() returns into the run with w still alive, which is why its state can be checked
        // after the Create click has returned.
        w.close();
        savedByClose = saved();
        forgetSave();
    };
    click(ui.Command1);
    EXPECT_TRUE(savedByClose);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isRunning());
    EXPECT_TRUE(folders.destination.entries().isEmpty());
    EXPECT_TRUE(harness.messages.shown.isEmpty());
    EXPECT_FALSE(saved());
    EXPECT_EQ(harness.programEnds, 0);
}

// The ways out differ: closing the window and the Exit button save, while the Exit menu command
// does not, nor does a close that follows it.
TEST_F(Form1Run, WhichExitsSave) {
    {
        Form1& w = startShown();
        const Form1Controls ui(w);
        click(ui.Command4);
        EXPECT_FALSE(saved()) << "Clear";
        w.close();
        EXPECT_TRUE(saved()) << "closing the window";
    }
    forgetSave();
    {
        Form1& w = startShown();
        const Form1Controls ui(w);
        ui.mnuEnd->trigger();
        EXPECT_EQ(harness.programEnds, 1);
        w.close();
        EXPECT_FALSE(saved()) << "the Exit menu command";
    }
    {
        Form1& w = startShown();
        const Form1Controls ui(w);
        click(ui.Command3);
        EXPECT_EQ(harness.programEnds, 2);
        EXPECT_TRUE(saved()) << "the Exit button";
    }
}

TEST_F(Form1Run, SettingsSurviveARestartExceptTheForcedDefaults) {
    {
        Form1& w = startShown();
        const Form1Controls ui(w);
        pickFolders(w);
        ui.Text1->setText(QStringLiteral("line 1\r\nline 2"));
        click(ui.Check1);
        ui.Text4->setText(QStringLiteral("DISC"));
        click(ui.Check4);
        ui.Text3->setText(QStringLiteral("doc"));
        click(ui.Check7);
        ui.Text5->setText(QStringLiteral("-"));
        click(ui.Command3);
    }
    Form1& w = startShown();
    const Form1Controls ui(w);
    EXPECT_EQ(ui.txtPass->text(), folders.source.path());
    EXPECT_EQ(ui.txtPass2->text(), folders.destination.path());
    EXPECT_EQ(ui.Text1->text(), u"line 1\r\nline 2");
    EXPECT_EQ(ui.Check1->state(), 1);
    EXPECT_EQ(ui.Text4->text(), u"DISC");
    EXPECT_FALSE(ui.Text4->isEnabled());
    EXPECT_EQ(ui.Check4->state(), 1);
    EXPECT_EQ(ui.Text3->text(), u"txt");
    EXPECT_FALSE(ui.Text3->isEnabled());
    EXPECT_EQ(ui.Check7->state(), 1);
    EXPECT_EQ(ui.Text5->text(), u"_");
    EXPECT_EQ(ui.Label4->text(), u"DISC_概存ファイル名.txt");
    // The start left Text4 locked although Check1 is checked. Two clicks take Check1 from 1 to 0
    // and back, and its handler frees the box.
    click(ui.Check1);
    click(ui.Check1);
    EXPECT_TRUE(ui.Text4->isEnabled());
}

TEST_F(Form1Run, StartInRenameModeWithoutTheExtensionFlagFreesCheck4) {
    // The file says Option3=0 and Option4=1, yet Check3 comes up checked and locked and Check4
    // clear but free: the start-up rules have the last word over the file.
    harness.settingsFolder.addFile(kIni, QByteArrayLiteral("[ValueSection]\r\nOption3=0\r\n"
                                                           "Option4=1\r\nOption8=False\r\n"
                                                           "Option9=True\r\n"));
    Form1& w = startShown();
    const Form1Controls ui(w);
    EXPECT_TRUE(ui.Option2->isSelected());
    EXPECT_EQ(ui.Check3->state(), 1);
    EXPECT_FALSE(ui.Check3->isEnabled());
    EXPECT_EQ(ui.Check4->state(), 0);
    EXPECT_TRUE(ui.Check4->isEnabled());
    EXPECT_FALSE(harness.messages.shown.size());
}

TEST_F(Form1Run, StartWithNeitherModeLeavesTheModeControlsFree) {
    harness.settingsFolder.addFile(
        kIni,
        QByteArrayLiteral("[ValueSection]\r\nOption6=2\r\nOption8=False\r\nOption9=False\r\n"));
    Form1& w = startShown();
    const Form1Controls ui(w);
    EXPECT_EQ(selectedMode(w.values()), NameMode::None);
    EXPECT_EQ(ui.Check6->state(), 2);
    EXPECT_TRUE(ui.txtPass2->isEnabled());
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名.txt");
    // With no mode selected Create does nothing, not even the folder check that would complain
    // about the missing source.
    click(ui.Command1);
    EXPECT_TRUE(harness.messages.shown.isEmpty());
    EXPECT_TRUE(harness.progress.opened.isEmpty());
}

}  // namespace

TEST_F(Form1Run, ApplyAssignsTextsThenModesThenCheckBoxes) {
    Form1& w = startShown();
    const Form1Controls ui(w);
    FormValues values = w.values();
    values.head = QStringLiteral("H");
    values.addExtension = 0;
    values.specifyExtension = 1;
    values.editSeparator = 9;
    values.dummyMode = false;
    values.renameMode = true;
    // The order shows in the result: had the modes come after the check boxes, Text3 would end up
    // locked.
    w.apply(values);
    EXPECT_TRUE(ui.Option2->isSelected());
    // Check3's handler cleared and locked Check4 before Check4's own state arrived, and
    // Check4's handler freed Text3 after the rename mode had locked it.
    EXPECT_EQ(ui.Check4->state(), 1);
    EXPECT_FALSE(ui.Check4->isEnabled());
    EXPECT_TRUE(ui.Text3->isEnabled());
    EXPECT_EQ(ui.Check7->state(), 0) << "a state outside 0 to 2 is refused";
    EXPECT_EQ(ui.Text4->text(), u"H");
}

// The keys act as two assignments in turn, Option8 then Option9, and selecting one button clears
// the other. So with both True the second wins and gives Rename, Option9=True alone overrides the
// mode the window starts with, two False leave None, and 1 counts as True.
TEST_F(Form1Run, TheSettingsFileSelectsTheModeAsItsKeysAssignTheButtonsInTurn) {
    const struct {
        QByteArray keys;
        NameMode mode;
    } cases[] = {
        {"Option8=False\r\nOption9=False\r\n", NameMode::None},
        {"Option8=True\r\nOption9=True\r\n", NameMode::Rename},
        {"Option8=True\r\n", NameMode::Dummy},
        {"Option9=True\r\n", NameMode::Rename},
        {"Option8=False\r\nOption9=1\r\n", NameMode::Rename},
    };
    for (const auto& c : cases) {
        harness.settingsFolder.addFile(kIni, "[ValueSection]\r\n" + c.keys);
        Form1& w = startShown();
        const Form1Controls ui(w);
        EXPECT_EQ(selectedMode(w.values()), c.mode) << c.keys.toStdString();
        EXPECT_FALSE(ui.Option1->isSelected() && ui.Option2->isSelected());
    }
}
