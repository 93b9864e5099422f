#include "tests/app/Form1Harness.h"

#include <QDir>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class Form1MainWindow : public testing::Test {
protected:
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Drags urls onto box and drops them there, as a file manager does; whether the box took them.
    static bool drop(QWidget* box, const QList<QUrl>& urls) {
        // The events point to this data without owning it, so it has to live until the drop has
        // been handled.
        QMimeData data;
        data.setUrls(urls);
        const QPoint middle = box->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        // A box that refuses the drag on entry gets no drop event, as in a real drag.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &dropped);
        return dropped.isAccepted();
    }

    Form1Harness harness;
    TempFolder folder;
};

TEST_F(Form1MainWindow, ALongPreviewKeepsItsExtensionAndWholeCharactersInView) {
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    click(ui.Check1);
    // Characters of two UTF-16 units each, so that a cut between units would show.
    const QString head = (u"😀"_s).repeated(80);
    ui.Text4->setText(head);
    const QString whole = head + u"_概存ファイル名.txt"_s;
    const QString shown = ui.Label4->text();
    // The tip carries the full name, so nothing is lost when the label shows a shortened one.
    EXPECT_EQ(ui.Label4->toolTip(), whole);
    EXPECT_TRUE(shown.endsWith(u".txt")) << shown.toStdString();
    EXPECT_LE(QFontMetrics(ui.Label4->font()).horizontalAdvance(shown),
              ui.Label4->contentsRect().width());
    const qsizetype ellipsis = shown.indexOf(u'…');
    // Minus one would mean that nothing was cut, and 0 that no start was kept. Stopping here also
    // keeps back() below from being called on an empty string.
    ASSERT_GT(ellipsis, 0) << shown.toStdString();
    const QString start = shown.first(ellipsis);
    const QString end = shown.sliced(ellipsis + 1);
    EXPECT_TRUE(whole.startsWith(start));
    EXPECT_TRUE(whole.endsWith(end));
    // A cut inside a pair would leave its high half just before the ellipsis or its low half just
    // after it.
    EXPECT_FALSE(start.back().isHighSurrogate());
    EXPECT_FALSE(end.front().isLowSurrogate());
}

TEST_F(Form1MainWindow, AFolderDroppedOnAFolderBoxIsTakenAsTheBrowserWouldGiveIt) {
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    // The space and the # are escaped in a URL, so the box must turn the URL back into a local
    // path rather than take its text.
    QDir(folder.path()).mkdir(u"disc #1"_s);
    const QString disc = folder.filePath(u"disc #1"_s);
    const QString file = folder.addFile(u"disc #1/a.doc"_s);
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QString taken;  // empty: refused, the box keeps its text
    };
    // A trailing slash is dropped, and a file stands for the folder that holds it, so disc
    // #1/a.doc gives disc #1. The other cases name no single existing local folder and are
    // refused.
    const QList<Case> cases = {
        {"a folder", {QUrl::fromLocalFile(disc + u'/')}, disc},
        {"a file: its folder", {QUrl::fromLocalFile(file)}, disc},
        {"two items", {QUrl::fromLocalFile(disc), QUrl::fromLocalFile(folder.path())}, {}},
        {"a web address", {QUrl(u"https://example.org/disc"_s)}, {}},
        {"a folder that is gone", {QUrl::fromLocalFile(folder.filePath(u"gone"_s))}, {}},
    };
    for (QLineEdit* box : {ui.txtPass, ui.txtPass2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Set anew for each case, so that a refused drop shows as unchanged text and no case
            // can pass on the result of the one before.
            box->setText(u"before"_s);
            EXPECT_EQ(drop(box, c.urls), !c.taken.isEmpty());
            EXPECT_EQ(box->text(), c.taken.isEmpty() ? u"before"_s : c.taken);
        }
    }
}

TEST_F(Form1MainWindow, OpenDestinationHandsTheFolderToTheDesktop) {
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    EXPECT_EQ(ui.mnuOpenDestination->text(), u"保存先を開く(&B)");
    EXPECT_TRUE(ui.mnuFile->actions().contains(ui.mnuOpenDestination));

    // No destination has been entered yet, so a message answers and nothing is opened.
    ui.mnuOpenDestination->trigger();
    ASSERT_EQ(harness.messages.shown.size(), 1);
    EXPECT_EQ(harness.messages.shown[0].text, u"保存先フォルダを指定してください");

    ui.txtPass2->setText(folder.filePath(u"gone"_s));
    ui.mnuOpenDestination->trigger();
    // Messages add up over the test, so the second refusal makes two. The empty list of opened
    // URLs then covers both refusals.
    ASSERT_EQ(harness.messages.shown.size(), 2);
    EXPECT_TRUE(harness.messages.shown[1].text.contains(folder.filePath(u"gone"_s)));
    EXPECT_TRUE(harness.urls.opened.isEmpty());

    // An unescaped # would start a fragment and lose "#2" from the path, and % introduces an
    // escape. Reading the URL back with toLocalFile shows that the whole folder name got through.
    QDir(folder.path()).mkdir(u"50% #2"_s);
    ui.txtPass2->setText(folder.filePath(u"50% #2"_s));
    ui.mnuOpenDestination->trigger();
    ASSERT_EQ(harness.urls.opened.size(), 1);
    EXPECT_EQ(QUrl(harness.urls.opened[0]).toLocalFile(), folder.filePath(u"50% #2"_s));

    // Renaming leaves the files in the source folder, so there is no destination to open and the
    // item is off.
    click(ui.Option2);
    EXPECT_FALSE(ui.mnuOpenDestination->isEnabled());
}

TEST_F(Form1MainWindow, TheExtensionBoxKeepsItsNeighboursFontAndScrollsInstead) {
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    click(ui.Check4);
    // From narrow to wide, the last in full-width letters. Text4's font is the measure: the box
    // must neither shrink its own font nor shorten the text to make it fit.
    for (const QString& extension : {u"txt"_s, u"WWWWW"_s, u"ｗｗｗｗｗ"_s}) {
        SCOPED_TRACE(extension.toStdString());
        ui.Text3->setText(extension);
        EXPECT_EQ(ui.Text3->font(), ui.Text4->font());
        EXPECT_EQ(ui.Text3->text(), extension);
    }
    // The room it took from Check4's caption leaves the caption whole and clear of "*.".
    EXPECT_GE(ui.Check4->width(), ui.Check4->sizeHint().width());
    EXPECT_LE(ui.Check4->geometry().right(), ui.Label5->x());
    EXPECT_LE(ui.Label5->geometry().right(), ui.Text3->x());
}

}  // namespace
