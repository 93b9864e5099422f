// The オプション menu: its items change the names as the preview, the run and the settings
// file see them, and a window without them turned on is the window as laid out.

#include "tests/app/Form1Harness.h"

#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Form1Options : public testing::Test {
protected:
    Form1& start() {
        Form1& w = harness.start();
        const Form1Controls ui(w);
        ui.txtPass->setText(source.path());
        ui.txtPass2->setText(destination.path());
        return w;
    }

    Form1Harness harness;
    TempFolder source;
    TempFolder destination;
};

TEST_F(Form1Options, TheMenuStandsBetweenEditAndHelpWithEveryItemOff) {
    Form1& w = start();
    const Form1Controls ui(w);
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[2]->text(), u"オプション(&O)"_s);
    EXPECT_EQ(menus[1]->menu(), ui.mnuEdit);
    EXPECT_EQ(menus[3]->menu(), ui.mnuhelp);
    for (QAction* item :
         {ui.mnuSubfolders, ui.mnuKeepExtension, ui.mnuMediaFromLabel, ui.mnuCommentFields}) {
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
    }
    EXPECT_EQ(ui.mnuSubfolders->text(), u"サブフォルダも含める(&S)"_s);
    EXPECT_EQ(ui.mnuKeepExtension->text(), u"元の拡張子を残す(&K)"_s);
    EXPECT_EQ(ui.mnuMediaFromLabel->text(), u"媒体名にボリューム名を使う(&V)"_s);
    EXPECT_EQ(ui.mnuCommentFields->text(), u"コメントに差し込み項目を使う(&T)"_s);
}

// Off, the comment's braces are written as typed; on, each stub gets its file's values, and
// the option survives a restart.
TEST_F(Form1Options, FieldsInTheCommentGiveEachStubItsFilesValues) {
    source.addFile(u"a.doc"_s, "12345");
    Form1& w = start();
    const Form1Controls ui(w);
    ui.Text1->setText(u"{名前} {サイズ}"_s);
    QTest::mouseClick(ui.Command1, Qt::LeftButton);
    EXPECT_EQ(destination.read(u"a.txt"_s), "{\x96\xBC\x91\x4F} {\x83\x54\x83\x43\x83\x59}\r\n");

    QFile::remove(destination.filePath(u"a.txt"_s));
    ui.mnuCommentFields->trigger();
    QTest::mouseClick(ui.Command1, Qt::LeftButton);
    EXPECT_EQ(destination.read(u"a.txt"_s), "a.doc 5\r\n");

    harness.window.reset();
    Form1& again = harness.start();
    EXPECT_TRUE(Form1Controls(again).mnuCommentFields->isChecked());
}

// RAW and JPEG of one picture get a stub each, and the preview shows the kept extension.
TEST_F(Form1Options, KeepingTheExtensionGivesEachFileOfAPairItsStub) {
    for (const char* name : {"IMG_0001.CR2", "IMG_0001.JPG"})
        source.addFile(QString::fromLatin1(name));
    Form1& w = start();
    const Form1Controls ui(w);
    ui.mnuKeepExtension->trigger();
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名.***.txt"_s);
    QTest::mouseClick(ui.Command1, Qt::LeftButton);
    EXPECT_EQ(destination.entries(), (QStringList{u"IMG_0001.CR2.txt"_s, u"IMG_0001.JPG.txt"_s}));

    // Saved in the settings file, and back after a restart.
    ui.mnuKeepExtension->setChecked(true);
    harness.window.reset();
    Form1& again = harness.start();
    EXPECT_TRUE(Form1Controls(again).mnuKeepExtension->isChecked());
}

// The volume's label names the media where the option asks for it and the volume has one;
// the typed name stands otherwise, and the preview's tip says which.
TEST_F(Form1Options, TheMediaNameComesFromTheVolumeLabel) {
    source.addFile(u"a.doc"_s);
    Form1& w = start();
    const Form1Controls ui(w);
    ui.Check2->setState(1);
    ui.Text2->setText(u"typed"_s);
    harness.files.label = u"DISC_0042"_s;
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名_typed.txt"_s);

    ui.mnuMediaFromLabel->trigger();
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名_DISC_0042.txt"_s);
    EXPECT_TRUE(ui.Label4->toolTip().contains(u"DISC_0042"_s));
    QTest::mouseClick(ui.Command1, Qt::LeftButton);
    EXPECT_EQ(destination.entries(), QStringList{u"a_DISC_0042.txt"_s});
    EXPECT_EQ(ui.Text2->text(), u"typed"_s) << "the typed name is kept for discs without a label";

    // The next disc has none.
    harness.files.label.reset();
    ui.txtPass->setText(source.path() + u"/"_s);
    EXPECT_EQ(ui.Label4->text(), u"概存ファイル名_typed.txt"_s);
    EXPECT_TRUE(ui.Label4->toolTip().contains(u"ボリューム名がないため"_s));
}

}  // namespace
