#include "dialogs/PlanWindow.h"

#include "dialogs/PlanTableModel.h"
#include "naming/NameComposition.h"
#include "tests/support/CheckedModel.h"
#include "tests/support/TempFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;

namespace {

// A window that has finished reading within this long has not hung.
constexpr int kSettleTimeoutMs = 10000;

class PlanWindowTest : public testing::Test {
protected:
    PlanWindowTest() {
        values.sourceFolder = source.path();
        values.destinationFolder = destination.path();
        values.addExtension = 1;
        values.separator = u"_"_s;
        values.dummyMode = true;
        source.addFile(u"a.doc"_s);
        source.addFile(u"b.xls"_s);
    }

    template <typename Widget>
    Widget* part(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) ADD_FAILURE() << "no " << name;
        return widget;
    }
    QTableView* table() { return part<QTableView>("planTable"); }
    const PlanTableModel& model() { return *qobject_cast<PlanTableModel*>(table()->model()); }
    QString summary() { return part<QLabel>("summary")->text(); }
    bool busyShown() { return !part<QProgressBar>("busy")->isHidden(); }
    QPushButton* runButton() { return part<QPushButton>("run"); }

    // Gives the window values and waits until what it shows has settled.
    void settleWith(const FormValues& given) {
        window.setValues(given);
        settle();
    }
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window.isBusy(); }, kSettleTimeoutMs));
    }

    QStringList shownNames(PlanColumn column) {
        QStringList names;
        for (int row = 0; row < model().rowCount(); ++row)
            names << model().index(row, int(column)).data().toString();
        return names;
    }

    TempFolder source;
    TempFolder destination;
    FormValues values;
    PlanWindow window{japaneseDateFormats()};
    CheckedModel checked{window.findChild<QTableView*>(u"planTable"_s)->model()};
};

TEST_F(PlanWindowTest, ReadsTheFoldersOnAWorkerAndShowsThePlan) {
    EXPECT_EQ(window.windowTitle(), u"一覧で確認");
    EXPECT_GE(window.width(), 700);
    EXPECT_GE(window.height(), 400);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(runButton()->isEnabled());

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
    EXPECT_EQ(summary(), u"2 件：作成 2");
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    ASSERT_NE(window.plan(), nullptr);
    EXPECT_EQ(window.plan()->mode, NameMode::Dummy);
    EXPECT_EQ(window.listing().size(), 2);
    EXPECT_EQ(window.dummyContent(), DummyContent(QString()));
    EXPECT_TRUE(runButton()->isEnabled());

    QSignalSpy requests(&window, &PlanWindow::runRequested);
    QTest::mouseClick(runButton(), Qt::LeftButton);
    EXPECT_EQ(requests.count(), 1);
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
    source.addFile(u"c.doc"_s);
    table()->setCurrentIndex(model().index(1, int(PlanColumn::NewName)));

    QSignalSpy settled(&window, &PlanWindow::planChanged);
    values.addHead = 1;
    values.head = u"H"_s;
    window.setValues(values);
    // Composed after a pause, so typing is not held up; the plan shown cannot run meanwhile.
    EXPECT_TRUE(window.isBusy());
    EXPECT_FALSE(busyShown());
    EXPECT_FALSE(runButton()->isEnabled());
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    settle();
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(shownNames(PlanColumn::NewName), (QStringList{u"H_a.txt"_s, u"H_b.txt"_s}));
    EXPECT_TRUE(runButton()->isEnabled());
    // The user's place in the list stays.
    EXPECT_EQ(table()->currentIndex().row(), 1);

    values.comment = u"控え"_s;
    settleWith(values);
    EXPECT_EQ(window.dummyContent(), DummyContent(u"控え"_s));
    EXPECT_EQ(model().rowCount(), 2);
}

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
    EXPECT_EQ(summary(), u"5 件：変更なし 5");

    // So does a refresh, as after a run.
    source.addFile(u"later.doc"_s);
    window.refresh();
    EXPECT_TRUE(busyShown());
    settle();
    EXPECT_EQ(model().rowCount(), 6);
}

TEST_F(PlanWindowTest, ANewerReadSupersedesAnOlderOne) {
    TempFolder other;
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
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(settled.count(), 0);
    EXPECT_EQ(window.plan(), nullptr);

    window.show();
    settleWith(values);
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(summary(), u"2 件：作成 2");
}

TEST_F(PlanWindowTest, ValuesThatGiveNoPlanSayWhyOverAnEmptyTable) {
    const QString file = source.addFile(u"notes.txt"_s);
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
        settleWith(values);
        ASSERT_EQ(model().rowCount(), 3);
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
    TempFolder empty;
    values.sourceFolder = empty.path();
    settleWith(values);
    EXPECT_EQ(summary(), u"0 件");
    EXPECT_FALSE(runButton()->isEnabled());

    // Both names are taken by folders: the run would skip every row.
    values.sourceFolder = source.path();
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s})
        ASSERT_TRUE(QDir(destination.path()).mkdir(name));
    settleWith(values);
    EXPECT_EQ(summary(), u"2 件：使用中 2");
    EXPECT_FALSE(runButton()->isEnabled());
}

TEST_F(PlanWindowTest, TheHeaderSortsAndTheCheckBoxFilters) {
    source.addFile(u"a.xls"_s);
    settleWith(values);
    // a.xls merges into a.doc, which is written as if alone.
    ASSERT_EQ(shownNames(PlanColumn::Judgement), (QStringList{u"作成"_s, u"重複"_s, u"作成"_s}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QHeaderView* header = table()->horizontalHeader();
    const auto clickHeader = [header](PlanColumn column) {
        const int x =
            header->sectionViewportPosition(int(column)) + header->sectionSize(int(column)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    const QStringList upwards{u"作成"_s, u"作成"_s, u"重複"_s};
    const QStringList downwards{u"重複"_s, u"作成"_s, u"作成"_s};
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
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table());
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
    const QByteArray ofEmpty = QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex();
    destination.addFile(u"a.txt"_s, ofEmpty + " CD\r\n");
    destination.addFile(u"b.txt"_s, QByteArray(64, '0') + " CD\r\n");
    settleWith(values);
    EXPECT_EQ(summary(), u"2 件：変更なし 1、置き換え 1");

    values.comment = u"{日付}"_s;
    settleWith(values);
    EXPECT_EQ(summary(), u"2 件：置き換え 2");
    QFile::remove(destination.filePath(u"a.txt"_s));
    QFile::remove(destination.filePath(u"b.txt"_s));
    window.setValues({});
    settleWith(values);
    EXPECT_EQ(summary(), u"2 件：不明な差し込み項目 2");
}

}  // namespace
