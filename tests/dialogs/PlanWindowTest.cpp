/*
 * Drives a PlanWindow over real temporary folders and checks what it shows: the rows of its table,
 * the summary, the progress bar, the buttons and the signals it emits. Values go in through
 * setValues(), the window works on them while isBusy() holds, and planChanged marks the moment
 * when a new plan stands. Tests therefore wait for the window to settle before they look at a
 * result, and assert straight after setValues() when the state in between matters. File names and
 * contents are picked so that a wrong path gives another count or another name, such as a file
 * added after a read to show whether the folder was read again.
 */
#include "dialogs/PlanWindow.h"

#include "dialogs/PlanTableModel.h"
#include "naming/NameComposition.h"
#include "tests/support/CheckedModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowFakes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// with QString; inside the unnamed namespace below it would not be found from there. It makes a
// failed comparison print readable text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;

namespace {

// A window that has finished reading within this long has not hung.
constexpr int kSettleTimeoutMs = 10000;

// GoogleTest builds a new fixture for each test, so files added or options changed in one test
// never reach another.
class PlanWindowTest : public testing::Test {
protected:
    // The members are already built when this body runs, so the folders have paths to copy. With
    // these values a.doc and b.xls become a.txt and b.txt, the two rows most tests start from.
    PlanWindowTest() {
        values.sourceFolder = source.path();
        values.destinationFolder = destination.path();
        values.addExtension = 1;
        values.separator = u"_"_s;
        values.dummyMode = true;
        source.addFile(u"a.doc"_s);
        source.addFile(u"b.xls"_s);
    }

    // Finds a child by its object name, which makes those names part of what the tests rely on. It
    // records the failure with ADD_FAILURE because the ASSERT macros return void and cannot be
    // used in a function that returns a value.
    template <typename Widget>
    Widget* part(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) ADD_FAILURE() << "no " << name;
        return widget;
    }
    QTableView* table() { return part<QTableView>("planTable"); }
    // The cast holds only while the table shows a PlanTableModel directly, with no proxy between.
    // Sorting and filtering are thus seen in this model's own rows and row count.
    const PlanTableModel& model() { return *qobject_cast<PlanTableModel*>(table()->model()); }
    QString summary() { return part<QLabel>("summary")->text(); }
    // Asks isHidden(), not isVisible(): many tests never show the window, and a child of a window
    // not shown is never visible, whatever its own state.
    bool busyShown() { return !part<QProgressBar>("busy")->isHidden(); }
    QPushButton* runButton() { return part<QPushButton>("run"); }

    // Gives the window values and waits until what it shows has settled.
    void settleWith(const FormValues& given) {
        window.setValues(given);
        settle();
    }
    // qWaitFor runs the event loop, without which the worker's result could not be delivered to
    // this thread. On a timeout the ASSERT leaves only this function; the calling test goes on
    // with a failure recorded.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window.isBusy(); }, kSettleTimeoutMs));
    }

    // Reads the rows in the order and number shown at present, so the result follows the sort and
    // the filter.
    QStringList shownNames(PlanColumn column) {
        QStringList names;
        for (int row = 0; row < model().rowCount(); ++row)
            names << model().index(row, int(column)).data().toString();
        return names;
    }

    // The order of these members matters. The window is built from urls and the settings folder,
    // so both come first, and as members are destroyed in reverse, the window is gone before the
    // folders it reads.
    TempFolder source;
    TempFolder destination;
    TempFolder settingsFolder;
    RecordingUrls urls;
    FormValues values;
    PlanWindow window{japaneseDateFormats(), urls, settingsFolder.filePath(u"Brindle.ini"_s)};
    // Takes the model the table holds right after construction, so it must be declared below the
    // window.
    CheckedModel checked{window.findChild<QTableView*>(u"planTable"_s)->model()};
};

// Follows one read from start to end: the idle window, the busy one, the settled plan, and then
// the Run button.
TEST_F(PlanWindowTest, ReadsTheFoldersOnAWorkerAndShowsThePlan) {
    EXPECT_EQ(window.windowTitle(), u"一覧で確認");
    EXPECT_GE(window.width(), 700);
    EXPECT_GE(window.height(), 400);
    // An ordinary window, not a tool window kept above the main one.
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_FALSE(runButton()->isEnabled());

    // The spy is connected before the values are given, so that a signal sent too early would be
    // counted too.
    QSignalSpy settled(&window, &PlanWindow::planChanged);
    window.setValues(values);
    // Nothing is read on this thread: the window stays responsive while the worker reads.
    EXPECT_TRUE(window.isBusy());
    EXPECT_TRUE(busyShown());
    EXPECT_EQ(summary(), u"読み込み中…");
    EXPECT_EQ(window.plan(), nullptr);
    EXPECT_FALSE(runButton()->isEnabled());
    settle();

    EXPECT_EQ(settled.count(), 1);
    EXPECT_FALSE(busyShown());
    // The first part counts what a run would do; the brackets hold the number of rows and how many
    // have each verdict. Here both files are created, so 2 appears three times.
    EXPECT_EQ(summary(), u"作成 2 件、置き換え 0 件、スキップ 0 件（2 件：作成 2）");
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    ASSERT_NE(window.plan(), nullptr);
    EXPECT_EQ(window.plan()->mode, NameMode::Dummy);
    EXPECT_EQ(window.listing().size(), 2);
    EXPECT_EQ(window.dummyContent(), DummyContent(QString()));
    EXPECT_TRUE(runButton()->isEnabled());

    QSignalSpy requests(&window, &PlanWindow::runRequested);
    QTest::mouseClick(runButton(), Qt::LeftButton);
    EXPECT_EQ(requests.count(), 1);
    // Permission to run is a condition of its own beside having a plan: taking it away disables
    // the button though the plan still stands, and giving it back is enough to enable it.
    window.setRunAllowed(false);
    EXPECT_FALSE(runButton()->isEnabled());
    window.setRunAllowed(true);
    EXPECT_TRUE(runButton()->isEnabled());

    // The same values again change nothing.
    window.setValues(values);
    EXPECT_FALSE(window.isBusy());
    EXPECT_EQ(settled.count(), 1);
}

TEST_F(PlanWindowTest, AnOptionChangeComposesAgainWithoutReading) {
    settleWith(values);
    // Added after the read and expected in none of the lists below: a third row would show that an
    // option change had read the folder again.
    source.addFile(u"c.doc"_s);
    table()->setCurrentIndex(model().index(1, int(PlanColumn::NewName)));

    QSignalSpy settled(&window, &PlanWindow::planChanged);
    // The head is joined to the name by the separator from the fixture, so a.txt becomes H_a.txt.
    values.addHead = 1;
    values.head = u"H"_s;
    window.setValues(values);
    // Composed after a pause, so typing is not held up; the plan shown cannot run meanwhile.
    EXPECT_TRUE(window.isBusy());
    // Busy without the progress bar is what tells a pending composition from a read, which shows
    // both.
    EXPECT_FALSE(busyShown());
    EXPECT_FALSE(runButton()->isEnabled());
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    settle();
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"H_a.txt"_s, u"H_b.txt"_s}));
    EXPECT_TRUE(runButton()->isEnabled());
    // The user's place in the list stays.
    EXPECT_EQ(table()->currentIndex().row(), 1);

    // The comment goes into the content of the dummy files and not into their names, so
    // dummyContent() is what shows that it was taken over.
    values.comment = u"控え"_s;
    settleWith(values);
    EXPECT_EQ(window.dummyContent(), DummyContent(u"控え"_s));
    EXPECT_EQ(model().rowCount(), 2);
}

// The second setValues() comes before any event has run, so the read is still under way. Its
// result has to be composed with the newest options and announced once, not first with the old
// options and then again.
TEST_F(PlanWindowTest, OptionsChangedDuringAReadGiveItsPlan) {
    QSignalSpy settled(&window, &PlanWindow::planChanged);
    window.setValues(values);
    values.addHead = 1;
    values.head = u"H"_s;
    values.comment = u"控え"_s;
    window.setValues(values);
    settle();
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"H_a.txt"_s, u"H_b.txt"_s}));
    EXPECT_EQ(window.dummyContent(), DummyContent(u"控え"_s));
}

TEST_F(PlanWindowTest, AChangeOfEitherFolderOrTheModeReadsAgain) {
    settleWith(values);
    TempFolder otherDestination;
    // The changes add up, as values is not reset between them. When the last one sets renameMode,
    // dummyMode is still true, and the plan is expected to be a rename: that mode wins when both
    // are set.
    const struct {
        const char* change;
        std::function<void(FormValues&)> make;
    } changes[] = {
        {"source", [this](FormValues& v) { v.sourceFolder = source.path() + u'/'; }},
        {"destination", [&](FormValues& v) { v.destinationFolder = otherDestination.path(); }},
        {"mode", [](FormValues& v) { v.renameMode = true; }},
    };
    int files = 2;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        // Each round adds a file before its change, so the row count can only be right if the
        // folder was read again: new2.doc makes 3 rows, new3.doc 4 and new4.doc 5.
        source.addFile(QStringLiteral("new%1.doc").arg(files));
        ++files;
        change.make(values);
        window.setValues(values);
        EXPECT_TRUE(busyShown());
        settle();
        EXPECT_EQ(model().rowCount(), files);
    }
    ASSERT_NE(window.plan(), nullptr);
    EXPECT_EQ(window.plan()->mode, NameMode::Rename);
    // A rename that keeps each extension and adds nothing keeps every name.
    EXPECT_EQ(summary(), u"リネーム 0 件、スキップ 0 件（5 件：変更なし 5）");

    // So does a refresh, as after a run.
    source.addFile(u"later.doc"_s);
    // No value has changed here, which alone would start nothing; refresh() reads regardless.
    window.refresh();
    EXPECT_TRUE(busyShown());
    settle();
    EXPECT_EQ(model().rowCount(), 6);
}

TEST_F(PlanWindowTest, ANewerReadSupersedesAnOlderOne) {
    TempFolder other;
    // Three files against two in the fixture's folder, with other names, so the two reads cannot
    // be mistaken for each other.
    for (const QString& name : {u"x.doc"_s, u"y.doc"_s, u"z.doc"_s}) other.addFile(name);
    QSignalSpy settled(&window, &PlanWindow::planChanged);
    window.setValues(values);
    values.sourceFolder = other.path();
    window.setValues(values);
    settle();
    // The first read's result, whenever it came, was dropped.
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(shownNames(PlanColumn::OriginalName),
              (QStringList{u"x.doc"_s, u"y.doc"_s, u"z.doc"_s}));
    // The plan keeps its source folder with a slash at the end, whichever way the value was
    // written.
    EXPECT_EQ(window.plan()->sourceFolder, other.path() + u'/');
}

TEST_F(PlanWindowTest, ClosingStopsTheReadAndShowingAgainReadsAfresh) {
    // Kept, so that the test can show the same window again.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QSignalSpy settled(&window, &PlanWindow::planChanged);
    window.setValues(values);
    ASSERT_TRUE(window.isBusy());
    // No event has run since the read began, so its result cannot have been taken yet.
    window.close();
    EXPECT_FALSE(window.isBusy());
    EXPECT_FALSE(busyShown());
    // Gives a result that was already posted its chance to arrive. Without this the count of zero
    // would hold merely because no event had been handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(settled.count(), 0);
    EXPECT_EQ(window.plan(), nullptr);

    window.show();
    // These are the values given before closing. Repeating them to an open, settled window does
    // nothing, so closing must also have dropped what the window remembered of them.
    settleWith(values);
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(summary(), u"作成 2 件、置き換え 0 件、スキップ 0 件（2 件：作成 2）");
}

TEST_F(PlanWindowTest, ValuesThatGiveNoPlanSayWhyOverAnEmptyTable) {
    // This file serves as the source that is not a folder, and it also counts as a third row
    // whenever the fixture's own source is read.
    const QString file = source.addFile(u"notes.txt"_s);
    // Each case spoils one good set of values. A missing source and an empty one are worded by
    // mode, so both appear once for creating and once for renaming.
    const struct {
        const char* name;
        std::function<void(FormValues&)> make;
        QString expected;
    } cases[] = {
        {"missing source", [this](FormValues& v) { v.sourceFolder = source.filePath(u"gone"_s); },
         u"作成元フォルダを開けません（ファイルまたはフォルダが見つかりません）"_s},
        {"source is a file", [&](FormValues& v) { v.sourceFolder = file; },
         u"作成元フォルダを開けません（フォルダではありません）"_s},
        {"missing rename source",
         [this](FormValues& v) {
             v.renameMode = true;
             v.sourceFolder = source.filePath(u"gone"_s);
         },
         u"リネーム元フォルダを開けません（ファイルまたはフォルダが見つかりません）"_s},
        {"no source", [](FormValues& v) { v.sourceFolder.clear(); },
         u"作成元フォルダを指定してください"_s},
        {"no rename source",
         [](FormValues& v) {
             v.renameMode = true;
             v.sourceFolder.clear();
         },
         u"リネーム元フォルダを選択してください"_s},
        {"no destination", [](FormValues& v) { v.destinationFolder.clear(); },
         u"保存先フォルダを指定してください"_s},
        {"no mode", [](FormValues& v) { v.dummyMode = false; },
         u"ダミーファイル作成かリネームを選んでください"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a plan with three rows. Otherwise an empty table could be left
        // over from the case before and would prove nothing.
        settleWith(values);
        ASSERT_EQ(model().rowCount(), 3);
        // The change is made to a copy, so that values stays good for the next case.
        FormValues changed = values;
        c.make(changed);
        settleWith(changed);
        EXPECT_EQ(summary(), c.expected);
        EXPECT_EQ(model().rowCount(), 0);
        EXPECT_EQ(window.plan(), nullptr);
        EXPECT_TRUE(window.listing().isEmpty());
        EXPECT_FALSE(busyShown());
        EXPECT_FALSE(runButton()->isEnabled());
        // An option change has no plan to compose.
        changed.head = u"H"_s;
        window.setValues(changed);
        EXPECT_FALSE(window.isBusy());
    }
}

TEST_F(PlanWindowTest, RunWaitsForAPlanWithARowThatRuns) {
    // An empty folder does give a plan, unlike the values that give none, but a plan without rows
    // leaves nothing to run.
    TempFolder empty;
    values.sourceFolder = empty.path();
    settleWith(values);
    EXPECT_EQ(summary(), u"作成 0 件、置き換え 0 件、スキップ 0 件（0 件）");
    EXPECT_FALSE(runButton()->isEnabled());

    // Both names are taken by folders: the run would skip every row.
    values.sourceFolder = source.path();
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s})
        ASSERT_TRUE(QDir(destination.path()).mkdir(name));
    // The source folder differs from the one just read, so this reads again and sees the two
    // folders made in the destination.
    settleWith(values);
    EXPECT_EQ(summary(), u"作成 0 件、置き換え 0 件、スキップ 2 件（2 件：名前が使われている 2）");
    EXPECT_FALSE(runButton()->isEnabled());
}

TEST_F(PlanWindowTest, TheHeaderSortsAndTheCheckBoxFilters) {
    // a.doc and a.xls both lead to a.txt. The first keeps the name and the second is marked as a
    // duplicate, which gives one row that differs from the others for the sort and the filter.
    source.addFile(u"a.xls"_s);
    settleWith(values);
    // a.xls merges into a.doc, which is written as if alone.
    ASSERT_EQ(shownNames(PlanColumn::Judgement), (QStringList{u"作成"_s, u"重複"_s, u"作成"_s}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QHeaderView* header = table()->horizontalHeader();
    const auto clickHeader = [header](PlanColumn column) {
        // Aims at the middle of the section, because a press near its edge would take hold of the
        // resize handle instead of sorting.
        const int x =
            header->sectionViewportPosition(int(column)) + header->sectionSize(int(column)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    const QStringList upwards{u"作成"_s, u"作成"_s, u"重複"_s};
    const QStringList downwards{u"重複"_s, u"作成"_s, u"作成"_s};
    // Two clicks give both directions. Which one comes first is left open: the expected order is
    // chosen from the indicator, so the test checks that the arrow and the rows agree.
    for (int click = 0; click < 2; ++click) {
        clickHeader(PlanColumn::Judgement);
        EXPECT_EQ(header->sortIndicatorSection(), int(PlanColumn::Judgement));
        EXPECT_EQ(shownNames(PlanColumn::Judgement),
                  header->sortIndicatorOrder() == Qt::AscendingOrder ? upwards : downwards);
    }
    const QStringList byName{u"a.doc"_s, u"a.xls"_s, u"b.xls"_s};
    const QStringList byNameDownwards{u"b.xls"_s, u"a.xls"_s, u"a.doc"_s};
    clickHeader(PlanColumn::OriginalName);
    EXPECT_EQ(shownNames(PlanColumn::OriginalName),
              header->sortIndicatorOrder() == Qt::AscendingOrder ? byName : byNameDownwards);

    QCheckBox* problemsOnly = part<QCheckBox>("problemsOnly");
    EXPECT_EQ(problemsOnly->text(), u"問題のある行だけ表示(&P)");
    QTest::mouseClick(problemsOnly, Qt::LeftButton);
    // Only the duplicate counts as a problem; the two rows that are simply created are filtered
    // out.
    EXPECT_EQ(shownNames(PlanColumn::OriginalName), QStringList{u"a.xls"_s});
    QTest::mouseClick(problemsOnly, Qt::LeftButton);
    EXPECT_EQ(model().rowCount(), 3);

    QTest::mouseClick(part<QPushButton>("close"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

namespace {

// The keyboard leaves the table: Tab goes on to the filter and the buttons, which have
// mnemonics.
TEST_F(PlanWindowTest, TabLeavesTheTable) {
    settleWith(values);
    window.show();
    // Keyboard focus exists only in the active window, so the window must be active before the
    // table can take it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table());
    // By default a QTableView spends Tab on moving from cell to cell, and focus would then stay in
    // the table.
    QTest::keyClick(table(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table());
    EXPECT_TRUE(part<QCheckBox>("problemsOnly")->text().contains(u"(&P)"));
    EXPECT_TRUE(part<QPushButton>("close")->text().contains(u"(&C)"));
}

// With fields each stub already there is compared with the bytes of its own file, and a
// comment that names no field marks every row.
TEST_F(PlanWindowTest, FieldsAreJudgedPerFile) {
    values.options.commentFields = true;
    values.media = u"CD"_s;
    values.comment = u"{SHA-256} {媒体名}"_s;
    // The fixture's source files are empty, so this is the digest that the comment's SHA-256 field
    // gives for them.
    const QByteArray ofEmpty = QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex();
    destination.addFile(u"a.txt"_s, ofEmpty + " CD\r\n");
    // As long as a digest in hexadecimal but not the right one. The file has the same size as the
    // expected content, so only comparing the bytes can find that it must be replaced.
    destination.addFile(u"b.txt"_s, QByteArray(64, '0') + " CD\r\n");
    settleWith(values);
    EXPECT_EQ(summary(),
              u"作成 0 件、置き換え 1 件、スキップ 0 件（2 件：変更なし 1、置き換え 1）");

    values.comment = u"{日付}"_s;
    settleWith(values);
    EXPECT_EQ(summary(), u"作成 0 件、置き換え 2 件、スキップ 0 件（2 件：置き換え 2）");
    QFile::remove(destination.filePath(u"a.txt"_s));
    QFile::remove(destination.filePath(u"b.txt"_s));
    // Giving the same values again would change nothing, and the removal of the two files would go
    // unnoticed. Empty values in between force a new read.
    window.setValues({});
    settleWith(values);
    EXPECT_EQ(summary(), u"作成 2 件、置き換え 0 件、スキップ 0 件（2 件：不明な差し込み項目 2）");
}

}  // namespace

namespace {

// Names the file in a row, so that a test can follow the file itself while sorting and reading
// again move it to other rows.
QString originalNameAt(const PlanTableModel& model, int row) {
    return model.index(row, int(PlanColumn::OriginalName)).data().toString();
}

// A folder changed under the open list is read again, in the user's sort and with the
// selection on the same file; the destination is watched too.
TEST_F(PlanWindowTest, AFolderChangedUnderTheOpenListIsReadAgainKeepingTheUsersPlace) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settleWith(values);
    // Downwards the rows are b.xls and a.doc, so row 1 below is a.doc. Once c.doc is there, the
    // same file is in row 2: a selection kept by row number would land on b.xls.
    table()->sortByColumn(int(PlanColumn::OriginalName), Qt::DescendingOrder);
    table()->setCurrentIndex(model().index(1, int(PlanColumn::NewName)));
    ASSERT_EQ(originalNameAt(model(), table()->currentIndex().row()), u"a.doc");

    source.addFile(u"c.doc"_s);
    // Waiting for idle alone would return at once, since the window learns of the new file only
    // later. The row count shows that the change has been read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model().rowCount() == 3 && !window.isBusy(); },
                                kSettleTimeoutMs));
    EXPECT_EQ(shownNames(PlanColumn::OriginalName),
              (QStringList{u"c.doc"_s, u"b.xls"_s, u"a.doc"_s}));
    EXPECT_EQ(originalNameAt(model(), table()->currentIndex().row()), u"a.doc");
    EXPECT_EQ(table()->currentIndex().column(), int(PlanColumn::NewName));
    EXPECT_EQ(table()->selectionModel()->selectedRows().size(), 1);

    // A folder takes a.doc's name in the destination.
    ASSERT_TRUE(QDir(destination.path()).mkdir(u"a.txt"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            // The plan keeps its own order, with a.doc first, while the table shows the rows
            // downwards. Index 0 here is therefore not the table's top row.
            return !window.isBusy() && window.plan() != nullptr &&
                   window.plan()->rows[0].verdict == Verdict::Exists;
        },
        kSettleTimeoutMs));
    EXPECT_EQ(originalNameAt(model(), table()->currentIndex().row()), u"a.doc");
}

TEST_F(PlanWindowTest, F5AndTheReloadButtonReadTheFoldersAgain) {
    QPushButton* reload = part<QPushButton>("reload");
    EXPECT_EQ(reload->text(), u"再読み込み(&F)");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settleWith(values);
    const struct {
        const char* name;
        std::function<void()> press;
    } ways[] = {
        {"F5", [this] { QTest::keyClick(table(), Qt::Key_F5); }},
        {"button", [reload] { QTest::mouseClick(reload, Qt::LeftButton); }},
    };
    int files = 2;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Takes the number and then raises it: with files at 2 this adds new2.doc and leaves 3, so
        // 2 rows are expected during the read and 3 after it.
        source.addFile(QStringLiteral("new%1.doc").arg(files++));
        way.press();
        // At once, not after the watch's pause; the plan shown stays meanwhile.
        EXPECT_TRUE(window.isBusy());
        EXPECT_TRUE(busyShown());
        EXPECT_EQ(model().rowCount(), files - 1);
        settle();
        EXPECT_EQ(model().rowCount(), files);
    }
}

// 実行 first makes sure that the folders are still the ones read, holding the same files.
TEST_F(PlanWindowTest, RunAfterTheFoldersChangedShowsTheNewPlanAndRunsNothing) {
    // Puts another folder at the same path. The old one is moved aside and removed only after the
    // new one exists, so the two exist side by side for a while and cannot share one identity in
    // the file system.
    const auto swap = [](TempFolder& folder, const QStringList& names) {
        const QString old = folder.path() + u".old"_s;
        ASSERT_TRUE(QDir().rename(folder.path(), old));
        ASSERT_TRUE(QDir().mkdir(folder.path()));
        for (const QString& name : names) folder.addFile(name);
        QDir(old).removeRecursively();
    };
    // The cases build on each other: c.doc comes in the first, a.doc grows in the second, and
    // c.doc goes in the third. The row counts 3, 3, 2, 2, 2 follow from that, and in three of the
    // cases the count alone would not reveal the change.
    const struct {
        const char* name;
        std::function<void()> change;
        int rows;
    } cases[] = {
        {"a file added", [this] { source.addFile(u"c.doc"_s); }, 3},
        {"a file grown",
         [this] {
             QFile file(source.filePath(u"a.doc"_s));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         },
         3},
        {"a file gone", [this] { QFile::remove(source.filePath(u"c.doc"_s)); }, 2},
        {"the source swapped for a folder with the same files",
         [&] {
             swap(source, {u"a.doc"_s, u"b.xls"_s});
         },
         2},
        {"the destination swapped", [&] { swap(destination, {}); }, 2},
    };
    settleWith(values);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case, so the counts start at zero. The first click must add nothing
        // to it and the second exactly one.
        QSignalSpy requests(&window, &PlanWindow::runRequested);
        c.change();
        QTest::mouseClick(runButton(), Qt::LeftButton);
        EXPECT_EQ(requests.count(), 0);
        const QLabel* notice = part<QLabel>("notice");
        EXPECT_FALSE(notice->isHidden());
        EXPECT_EQ(notice->text(),
                  u"フォルダの中身が変わっていたため、読み直しました。"
                  u"新しい一覧を確かめてから実行してください。");
        settle();
        EXPECT_EQ(model().rowCount(), c.rows);
        // The new plan runs.
        QTest::mouseClick(runButton(), Qt::LeftButton);
        EXPECT_EQ(requests.count(), 1);
        EXPECT_TRUE(notice->isHidden());
    }
}

TEST_F(PlanWindowTest, TheModeAndTheFoldersStandAboveTheTableAndTheButtonSaysWhatRuns) {
    settleWith(values);
    auto* sourceBox = part<QLineEdit>("sourceFolder");
    auto* destinationBox = part<QLineEdit>("destinationFolder");
    QPushButton* open = part<QPushButton>("openDestination");
    EXPECT_EQ(part<QLabel>("mode")->text(), u"ダミー作成");
    EXPECT_EQ(sourceBox->text(), source.path());
    EXPECT_TRUE(sourceBox->isReadOnly());
    EXPECT_EQ(destinationBox->text(), destination.path());
    EXPECT_FALSE(destinationBox->isHidden());
    EXPECT_EQ(runButton()->text(), u"作成(&R)");
    EXPECT_EQ(open->text(), u"保存先を開く(&B)");
    QTest::mouseClick(open, Qt::LeftButton);
    // The fake records the address instead of opening a file manager, and it keeps the list, so
    // the later click is checked against the last entry.
    EXPECT_EQ(urls.opened, QStringList{QUrl::fromLocalFile(destination.path()).toString()});

    values.renameMode = true;
    values.dummyMode = false;
    settleWith(values);
    EXPECT_EQ(part<QLabel>("mode")->text(), u"リネーム");
    EXPECT_TRUE(destinationBox->isHidden());
    EXPECT_EQ(runButton()->text(), u"リネーム(&R)");
    // A rename's names go into the source folder.
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(urls.opened.last(), QUrl::fromLocalFile(source.path()).toString());

    values.renameMode = false;
    values.destinationFolder = destination.filePath(u"missing"_s);
    settleWith(values);
    EXPECT_FALSE(open->isEnabled());
}

TEST_F(PlanWindowTest, TheSummarySaysWhatRunsAndTheFilterHowManyRowsItShows) {
    // One file for each outcome: c.doc is created, a.doc replaces an a.txt with other bytes, and
    // b.xls finds its name taken by a folder.
    source.addFile(u"c.doc"_s);
    destination.addFile(u"a.txt"_s, "other bytes");
    ASSERT_TRUE(QDir(destination.path()).mkdir(u"b.txt"_s));
    settleWith(values);
    EXPECT_EQ(summary(),
              u"作成 1 件、置き換え 1 件、スキップ 1 件"
              u"（3 件：作成 1、置き換え 1、名前が使われている 1）");
    const QLabel* shown = part<QLabel>("shownRows");
    EXPECT_TRUE(shown->isHidden());
    // The filter keeps the replacement and the taken name and drops the plain creation, hence 2 of
    // 3 rows. The count is shown only while the filter is on.
    part<QCheckBox>("problemsOnly")->setChecked(true);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(shown->text(), u"3 件中 2 件を表示");
    part<QCheckBox>("problemsOnly")->setChecked(false);
    EXPECT_TRUE(shown->isHidden());
}

// At 2× a 1,600 × 900 screen offers about 800 × 420 device-independent pixels: the window
// fits however long its folders and its summary are, and keeps its width as they change.
TEST_F(PlanWindowTest, TheWindowKeepsItsWidthWhateverItShows) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int width = window.width();
    // Long folders, and a verdict of nearly every kind for a long summary.
    const QString from = source.path() + u'/' + QString(80, u'深');
    const QString to = destination.path() + u'/' + QString(80, u'先');
    ASSERT_TRUE(QDir().mkpath(from) && QDir().mkpath(to));
    // Each name meets something in the destination or in this list: the two named dup share one
    // target, case.doc differs from Case.txt only in case, and the e with a combining accent is
    // the decomposed form of the single character in the destination.
    for (const QString& name : {u"ok.doc"_s, u"same.doc"_s, u"other.doc"_s, u"dup.doc"_s,
                                u"dup.xls"_s, u"folder.doc"_s, u"case.doc"_s, u"e\u0301.doc"_s}) {
        QFile file(from + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::pair<QString, QByteArray> there[] = {{u"same.txt"_s, DummyContent(QString())},
                                                    {u"other.txt"_s, "x"},
                                                    {u"Case.txt"_s, {}},
                                                    {u"\u00e9.txt"_s, {}}};
    // Each file is closed, and so flushed, at the end of its round, before the window reads the
    // sizes and bytes.
    for (const auto& [name, bytes] : there) {
        QFile file(to + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(QDir(to).mkdir(u"folder.txt"_s));
    values.sourceFolder = from;
    values.destinationFolder = to;
    settleWith(values);
    // Makes sure the test can fail: only a summary wider than the screen could push the window
    // wider.
    ASSERT_GT(QFontMetrics(window.font()).horizontalAdvance(summary()), 800);
    // A change of text alters the layout only when posted layout events are handled, so the width
    // is read after them.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_LE(window.minimumSizeHint().width(), 780);
    EXPECT_LE(window.minimumSizeHint().height(), 400);
}

TEST_F(PlanWindowTest, ANameCutShortHasTheWholeNameAsItsToolTip) {
    const QString longName = QString(80, u'長') + u".doc"_s;
    source.addFile(longName);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settleWith(values);
    // Sends the tool tip event itself rather than waiting for the mouse to rest on the cell.
    // visualRect() is in viewport coordinates, so the viewport is the receiver and also maps the
    // point to the screen.
    const auto tipAt = [this](int row, PlanColumn column) {
        const QRect cell = table()->visualRect(model().index(row, int(column)));
        QHelpEvent event(QEvent::ToolTip, cell.center(),
                         table()->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(table()->viewport(), &event);
        return QToolTip::text();
    };
    // The row is looked up by name, so the test does not depend on where the long name sorts.
    const int row = shownNames(PlanColumn::OriginalName).indexOf(longName);
    ASSERT_GE(row, 0);
    EXPECT_EQ(tipAt(row, PlanColumn::OriginalName), longName);
    EXPECT_EQ(tipAt(row, PlanColumn::NewName), QString(80, u'長') + u".txt"_s);
    // A verdict that fits keeps its own tool tip.
    EXPECT_EQ(tipAt(row, PlanColumn::Judgement), u"この名前でダミーファイルを作成します");
}

// An ordinary window beside the main one, which comes back where the user left it.
TEST_F(PlanWindowTest, TheListOpensBesideTheMainWindowAndComesBackWhereItWasLeft) {
    QWidget owner;
    owner.setGeometry(20, 40, 421, 360);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QString settings = settingsFolder.filePath(u"Brindle.ini"_s);
    // Created on the heap with the owner as parent, so the owner deletes it at the latest when the
    // test ends. It is not touched after close().
    auto* list = new PlanWindow(japaneseDateFormats(), urls, settings, &owner);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(list->windowType(), Qt::Window);
    // Not kept above the main window: the system is not told it belongs to it.
    EXPECT_EQ(list->windowHandle()->transientParent(), nullptr);
    const QRect screen = owner.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(list->frameGeometry()));
    EXPECT_NE(list->frameGeometry().topLeft(), owner.frameGeometry().topLeft());

    // The size is smaller than the one a new window opens with, so finding it again shows that it
    // was restored and not just the default.
    list->setGeometry(60, 30, 600, 400);
    list->close();
    // A second window shares nothing with the first but the settings file and the owner, so the
    // geometry can only have come from the file.
    auto* again = new PlanWindow(japaneseDateFormats(), urls, settings, &owner);
    again->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    EXPECT_EQ(again->geometry(), QRect(60, 30, 600, 400));
    again->close();
}

}  // namespace

namespace {

// A folder that was missing, as a drive not yet mounted, is read once it is there: the list
// looks at the folders' identity now and then, which a medium mounted over a folder changes.
TEST_F(PlanWindowTest, AFolderThatAppearsUnderTheOpenListIsRead) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The folder does not exist yet, so this settles without a plan. Nothing below calls refresh()
    // or gives new values: the window has to notice the folder by itself.
    values.sourceFolder = source.filePath(u"later"_s);
    settleWith(values);
    ASSERT_EQ(summary(), u"作成元フォルダを開けません（ファイルまたはフォルダが見つかりません）");
    ASSERT_TRUE(QDir(source.path()).mkdir(u"later"_s));
    QFile file(source.filePath(u"later/x.doc"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Idle is already true before the folder is noticed, so the wait also asks for a plan and for
    // the row of x.doc.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !window.isBusy() && window.plan() != nullptr && model().rowCount() == 1; },
        kSettleTimeoutMs));
}

}  // namespace

namespace {

TEST_F(PlanWindowTest, ReadingAgainKeepsTheFileAtTheTopOfTheView) {
    // Adds 80 files to the fixture's two, more than the view can show at once. Numbers of two
    // digits keep the order of the names the same as that of the numbers.
    for (int i = 10; i < 90; ++i) source.addFile(QStringLiteral("f%1.doc").arg(i));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settleWith(values);
    // The view lays itself out for the rows read on its next turn.
    QCoreApplication::processEvents();
    // With a.doc and b.xls in front, row 40 is f48.doc. Three files sorted before it move it to
    // row 43, so a view that merely kept its scroll position would show f45.doc at the top
    // instead.
    table()->scrollTo(model().index(40, 0), QAbstractItemView::PositionAtTop);
    const auto topName = [this] {
        return originalNameAt(model(), table()->indexAt(QPoint(1, 1)).row());
    };
    const QString top = topName();
    // Confirms that the view really scrolled; at the very top there would be no place to keep.
    ASSERT_NE(top, originalNameAt(model(), 0));
    // Files that sort before it push it down the list, not out of view.
    for (const QString& name : {u"0.doc"_s, u"1.doc"_s, u"2.doc"_s}) source.addFile(name);
    window.refresh();
    settle();
    // The view lays out the new rows and settles its position while events are handled, so the top
    // row is read only after that.
    QCoreApplication::processEvents();
    ASSERT_EQ(model().rowCount(), 85);
    EXPECT_EQ(topName(), top);
}

}  // namespace
