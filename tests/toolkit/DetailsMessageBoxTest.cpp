/*
 * Checks how a message box presents a batch report too long to show whole. The fixture builds one
 * large report and a box from its closing message; the tests then compare the label, the details
 * view and the saved file with that report. The last test uses a small report of its own, where
 * the label has no names to list.
 */
#include "toolkit/DetailsMessageBox.h"

#include "naming/BatchReport.h"
#include "tests/support/TempFolder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A long name that differs from the others only at its end, as a disc's files often do.
QString longName(int i) {
    // longName(7) is 4 + 120 characters, then "_7.doc", 130 in all. Cutting the end off would make
    // all these names look alike.
    return QStringLiteral("ディスク%1_").arg(QString(120, u'長')) + QString::number(i) +
           QStringLiteral(".doc");
}

class DetailsMessageBoxTest : public testing::Test {
protected:
    static constexpr int kFailed = 5000;

    static BatchReport manyFailures() {
        BatchReport report;
        for (int i = 0; i < kFailed; ++i) report.addFailed(longName(i), FileError::AccessDenied);
        // Together with the one replaced file, which also counts as done, this gives the 1,235
        // expected in the text.
        for (int i = 0; i < 1234; ++i) report.addDone();
        report.addReplaced(QStringLiteral("置き換えた.doc"));
        return report;
    }

    const BatchReport report = manyFailures();
    TempFolder folder;
    QString chosenPath;
    // Declared after report, which its initializer reads. The lambda looks at chosenPath only when
    // it is called, so a test may set the path after the box is built.
    DetailsMessageBox box{report.closingMessage(NameMode::Dummy),
                          [this](QWidget*) { return chosenPath; }};
};

TEST_F(DetailsMessageBoxTest, FitsTheScreenAndShortensNamesInTheirMiddle) {
    box.show();
    // Sizes are measured only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const int screenHeight = box.screen()->availableGeometry().height();
    EXPECT_LE(box.width(), DetailsMessageBox::kWidestBox);
    EXPECT_LE(box.height(), screenHeight);

    const auto* text = box.findChild<QLabel*>(QStringLiteral("messageText"));
    ASSERT_NE(text, nullptr);
    const QString shown = text->text();
    EXPECT_TRUE(shown.contains(u"完了 1,235 件、失敗 5,000 件、スキップ 0 件"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"（完了のうち置き換え 1 件）"));
    // Ten of the 5,000 failures are listed, which leaves 4,990.
    EXPECT_TRUE(shown.endsWith(u"\nほか 4,990 件")) << shown.toStdString();
    const QFontMetrics metrics = text->fontMetrics();
    QSet<QString> nameLines;
    for (const QString& line : shown.split(u'\n')) {
        EXPECT_LE(metrics.horizontalAdvance(line), text->width()) << line.toStdString();
        // The set drops equal lines, so names shortened to the same text would bring the count
        // below ten.
        if (line.endsWith(u"：アクセスが拒否されました")) nameLines.insert(line);
    }
    // Ten different lines, each keeping the end that tells its name from the others.
    ASSERT_EQ(nameLines.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(shown.contains(QStringLiteral("_%1.doc：").arg(i))) << i;

    auto* details = box.findChild<QPushButton*>(QStringLiteral("detailsButton"));
    auto* view = box.findChild<QPlainTextEdit*>(QStringLiteral("detailsView"));
    ASSERT_TRUE(details && view);
    EXPECT_FALSE(view->isVisible());
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_TRUE(view->isVisible());
    EXPECT_LE(box.height(), screenHeight);
    // frameGeometry includes the title bar and borders, so this also catches a box that grew past
    // the screen's edge when the details opened.
    EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
    EXPECT_LE(box.width(), DetailsMessageBox::kWidestBox);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    const QStringList lines = view->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    // One line for each of the 5,000 failures and one for the replaced file; successes without a
    // name get none.
    ASSERT_EQ(lines.size(), kFailed + 1);
    // ASSERT stops at the first wrong line instead of reporting thousands. Here the names must be
    // unshortened.
    for (int i = 0; i < kFailed; ++i)
        ASSERT_EQ(lines[i], longName(i) + QStringLiteral("：アクセスが拒否されました"));
    EXPECT_EQ(lines.last(), u"置き換えた.doc：置き換え");
}

TEST_F(DetailsMessageBoxTest, SaveWritesEveryNameAsUtf8OverWhatStoodThere) {
    chosenPath = folder.addFile(QStringLiteral("結果.txt"), "an older result, replaced whole");
    box.show();
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
    const QString saved = QString::fromUtf8(folder.read(QStringLiteral("結果.txt")));
    EXPECT_EQ(saved, report.closingMessage(NameMode::Dummy).details);
    EXPECT_EQ(saved.count(u"：アクセスが拒否されました\n"), kFailed);
    EXPECT_TRUE(saved.startsWith(longName(0)));
    // The listing includes hidden files, so a leftover temporary would appear as a second entry.
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("結果.txt")}) << "no temporary left";

    // A folder at the name is left as it is and the save reports why.
    QString error;
    // The path is an existing folder, so the save cannot succeed.
    EXPECT_FALSE(box.saveDetails(folder.path(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DetailsMessageBox, AMessageWithoutListedNamesKeepsItsTextWhole) {
    BatchReport report;
    report.addDone();
    report.addReplaced(QStringLiteral("old.doc"));
    const MessageRequest done = report.closingMessage(NameMode::Dummy);
    EXPECT_EQ(done.text, u"ダミー作成完了！");
    // The replaced file is named only in the details; addDone takes no name and adds no line.
    EXPECT_EQ(done.details, u"old.doc：置き換え\n");
    DetailsMessageBox box(done);
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("messageText"))->text(), u"ダミー作成完了！");
    EXPECT_EQ(box.windowTitle(), u"作成完了");
}

}  // namespace
