/*
 * Runs batches and progress windows with real Qt widgets and checks what a user would see: where
 * windows open, how the bar fills, and what the cancel button, the close box and Esc do. A run
 * yields now and then on its own thread, and the test's action plays the user at that moment.
 * Windows are found by object name among the application's top-level widgets, so one left over
 * from a test would be counted in the next. The bar and deferred deletions lag behind the calls,
 * so checks that depend on them call settle() first.
 */
#include "dialogs/Dialog.h"
#include "dialogs/ProgressWindows.h"
#include "journal/JournalStore.h"
#include "naming/BatchRun.h"
#include "platform/DateFormats.h"
#include "platform/PosixFileSystem.h"
#include "tests/dialogs/LabelPlacement.h"
#include "tests/support/BatchFakes.h"
#include "tests/support/TempFolder.h"
#include "toolkit/QtEventYield.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The real yield, with a test's action first: what the user does while the run yields.
class ScriptedYield : public EventYield {
public:
    // Gets the number of the yield, counted from 0 for each ScriptedYield object. Left empty, the
    // yield is the plain real one.
    std::function<void(int index)> action;

    bool yield() override {
        // The action runs before the real yield, so events that it posts can still be handled
        // within the same call.
        const int index = m_count++;
        if (action) action(index);
        // The real yield stands first in the expression, so it is carried out each time. With an
        // action set the result is true whatever the real yield reports, because the action itself
        // may have changed something.
        return m_events.yield() || action;
    }

private:
    int m_count = 0;
    QtEventYield m_events;
};

// The object name is what tells the two windows apart. progressWindows() spells out the same two
// names, so a change here has to be made there too.
QString windowName(NameMode mode) {
    return mode == NameMode::Dummy ? QStringLiteral("Dialog") : QStringLiteral("Dialog1");
}

// The cancel button's name differs between the windows as well, so a lookup needs the mode of the
// window it searches; with the other name findChild gives null.
QString cancelName(NameMode mode) {
    return mode == NameMode::Dummy ? QStringLiteral("Command1") : QStringLiteral("CancelButton");
}

// With visibleOnly false this also finds windows that are still hidden, or closed but not yet
// deleted, so an empty result means destroyed and not just off the screen. The undo window has
// another object name and is not counted.
QList<QWidget*> progressWindows(bool visibleOnly) {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const bool progress =
            widget->objectName() == u"Dialog" || widget->objectName() == u"Dialog1";
        if (progress && (!visibleOnly || widget->isVisible())) found << widget;
    }
    return found;
}

// Gives null while the window is not yet created, still hidden or already closed, so callers test
// the result before using it.
QWidget* visibleProgressWindow(NameMode mode) {
    for (QWidget* widget : progressWindows(true))
        if (widget->objectName() == windowName(mode)) return widget;
    return nullptr;
}

QProgressBar* barOf(QWidget* window) {
    return window->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
}

// Reads what the bar widget holds, which can be older than the last value given to the window. Two
// files with both done read "bar 1/0..1". The window must contain the bar, as the pointer is used
// unchecked.
QString barText(QWidget* window) {
    const QProgressBar* bar = barOf(window);
    return QStringLiteral("bar %1/%2..%3")
        .arg(bar->value())
        .arg(bar->minimum())
        .arg(bar->maximum());
}

// Lets the bar catch up with the latest value and pending deletions happen.
void settle() {
    // Waiting several intervals gives a bar update time to fall due. Deletions need the explicit
    // send, because a deleteLater() posted outside a running event loop is not carried out by
    // merely processing events.
    QTest::qWait(3 * ProgressForm::kBarIntervalMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Forwards to the real windows and writes down what the run does with them, with the bar's
// state when the run closes its window.
class ObservedProgress : public ProgressWindowFactory {
public:
    // One list for all windows opened here, in the order of the calls; a test may add lines of its
    // own in between. The windows hold a reference to it, so this factory must outlive them.
    QStringList calls;

    // The cancel callback goes straight to the real window, so a cancel leaves no line in the
    // list.
    std::unique_ptr<ProgressWindow> open(NameMode mode, std::function<void()> onCancel) override {
        class Observed : public ProgressWindow {
        public:
            Observed(std::unique_ptr<ProgressWindow> inner, NameMode mode, QStringList& calls)
                : m_inner(std::move(inner)), m_mode(mode), m_calls(calls) {}
            void setMaximum(int maximum) override {
                m_calls << QStringLiteral("max %1").arg(maximum);
                m_inner->setMaximum(maximum);
            }
            void show() override {
                m_calls << QStringLiteral("show");
                m_inner->show();
            }
            void setValue(int value) override {
                m_calls << QStringLiteral("value %1").arg(value);
                m_inner->setValue(value);
            }
            void close() override {
                // The bar must catch up before it is read, and it must be read before the inner
                // close, after which the window is no longer found. If the user has already closed
                // the window, only "close" is written.
                settle();
                if (QWidget* window = visibleProgressWindow(m_mode)) m_calls << barText(window);
                m_calls << QStringLiteral("close");
                m_inner->close();
            }

        private:
            std::unique_ptr<ProgressWindow> m_inner;
            NameMode m_mode;
            QStringList& m_calls;
        };
        return std::make_unique<Observed>(m_real.open(mode, std::move(onCancel)), mode, calls);
    }

private:
    ProgressWindows m_real;
};

// Gives each test its own folders, fakes and real window factory. The tests that never call
// setMode() look for the dummy run's window, so they rely on the fake window starting in that
// mode.
class ProgressRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.form.sourceFolder = source.path();
        window.form.destinationFolder = destination.path();
        // "new_" in front, so that processed files are told apart in both modes.
        window.form.addHead = 1;
        window.form.head = QStringLiteral("new");
        window.form.comment = QStringLiteral("comment");
    }

    void TearDown() override {
        // Handles local to the test body are gone by now, so after settling not even a hidden
        // window may be left.
        settle();
        EXPECT_TRUE(progressWindows(false).isEmpty()) << "a progress window outlived its run";
    }

    // Numbers start at 0, so five files are f0.dat to f4.dat. Calling this twice on one folder
    // would repeat the same names.
    void addFiles(TempFolder& folder, int count) {
        for (int i = 0; i < count; ++i) folder.addFile(QStringLiteral("f%1.dat").arg(i), "data");
    }

    // The names that the run made: dummies in the destination, renamed files in the source.
    QStringList processed() const {
        const TempFolder& folder = window.form.dummyMode ? destination : source;
        return folder.entries().filter(QRegularExpression(QStringLiteral("^new_")));
    }

    void expectOneClosingMessage() const {
        // The size check guards the index below. It leaves only this function when it fails, and
        // the calling test goes on. A cancelled run is held to the same closing message as a
        // complete one.
        ASSERT_EQ(messages.shown.size(), 1);
        const bool dummy = window.form.dummyMode;
        EXPECT_EQ(messages.shown[0].text, dummy ? u"ダミー作成完了！" : u"リネーム完了！");
        EXPECT_EQ(messages.shown[0].title, dummy ? u"作成完了" : u"リネーム");
    }

    TempFolder source;
    TempFolder destination;
    FakeBatchWindow window;
    RecordingMessages messages;
    ScriptedYield events;
    PosixFileSystem files;
    TempFolder journalFolder;
    // Built from the path of journalFolder, which therefore has to be declared before it.
    JournalStore journals{journalFolder.path()};
    ProgressWindows progress;
};

// One cancel scenario: how many files there are, at which yield the button is clicked and how
// often, and which new names must exist afterwards.
struct CancelCase {
    NameMode mode;
    int files;
    int yieldOfClicks;  // 0 is the yield right after the window opens
    int clicks;
    QStringList expected;
};

TEST_F(ProgressRunTest, CancelButtonStopsTheRunBeforeTheNextFile) {
    // A click at yield 0 comes before any file is done, so nothing is made. At yield 1 two files
    // are done, so of six only f0 and f1 appear. Dummies end in .txt, while renamed files keep
    // .dat. The cases with two clicks show that a second click changes nothing.
    const std::vector<CancelCase> cases = {
        {NameMode::Dummy, 5, 0, 1, {}},
        {NameMode::Dummy, 5, 0, 2, {}},
        {NameMode::Rename, 5, 0, 1, {}},
        {NameMode::Dummy, 6, 1, 2, {QStringLiteral("new_f0.txt"), QStringLiteral("new_f1.txt")}},
        {NameMode::Rename, 6, 1, 1, {QStringLiteral("new_f0.dat"), QStringLiteral("new_f1.dat")}},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << windowName(c.mode).toStdString() << ", " << c.files << " files, "
                     << c.clicks << " click(s) at yield " << c.yieldOfClicks);
        // New folders for each case keep the files made by an earlier case out of the comparison
        // with the expected names.
        TempFolder from;
        TempFolder to;
        window.form.sourceFolder = from.path();
        window.form.destinationFolder = to.path();
        window.setMode(c.mode);
        addFiles(from, c.files);
        // The fixture's recorder lives through all cases, and expectOneClosingMessage() wants
        // exactly one message.
        messages.shown.clear();
        bool clicked = false;
        ScriptedYield yield;
        yield.action = [&](int index) {
            if (index != c.yieldOfClicks) return;
            QWidget* dialog = visibleProgressWindow(c.mode);
            // Inside the lambda a failed ASSERT leaves only the lambda, and the run continues. The
            // flag "clicked" is set after the clicks and checked after the run, so a yield that
            // was never reached shows up too.
            ASSERT_NE(dialog, nullptr);
            auto* cancel = dialog->findChild<QPushButton*>(cancelName(c.mode));
            ASSERT_NE(cancel, nullptr);
            const QString barBefore = barText(dialog);
            // mouseClick delivers press and release before it returns, so the button's handler has
            // already run when the checks below are made, while the batch itself is still waiting
            // in its yield.
            for (int i = 0; i < c.clicks; ++i) QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
            // The button only asks for the stop: the window and its bar stay as they are.
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(cancel->isEnabled());
            EXPECT_EQ(barText(dialog), barBefore);
        };
        BatchRun run({progress, messages, yield, files, journals, japaneseDateFormats()});
        run.run(window);

        EXPECT_TRUE(clicked);
        // A dummy run writes to the destination and a rename works in the source, so the new names
        // are looked for in different folders.
        const TempFolder& made = c.mode == NameMode::Dummy ? to : from;
        EXPECT_EQ(made.entries().filter(QRegularExpression(QStringLiteral("^new_"))), c.expected);
        expectOneClosingMessage();
        settle();
        EXPECT_TRUE(progressWindows(false).isEmpty());
    }
}

TEST_F(ProgressRunTest, CloseBoxClosesTheWindowButTheRunGoesOn) {
    addFiles(source, 5);
    // Holds the number of visible windows at each yield. Five files give three yields, and since
    // the window is closed within the first, even that one counts 0.
    QList<int> visibleAtYields;
    events.action = [&](int index) {
        if (index == 0) {
            QWidget* dialog = visibleProgressWindow(NameMode::Dummy);
            ASSERT_NE(dialog, nullptr);
            dialog->windowHandle()->close();  // as the title bar's close box does
        }
        visibleAtYields << int(progressWindows(true).size());
    };
    BatchRun run({progress, messages, events, files, journals, japaneseDateFormats()});
    run.run(window);

    EXPECT_EQ(visibleAtYields, (QList<int>{0, 0, 0}));
    // All five files done is the proof that the close box did not count as a cancel.
    EXPECT_EQ(processed().size(), 5);
    expectOneClosingMessage();
}

TEST_F(ProgressRunTest, CallsAfterTheCloseBoxGoNowhere) {
    const std::unique_ptr<ProgressWindow> handle = progress.open(NameMode::Rename, [] {});
    handle->setMaximum(3);
    handle->show();
    QWidget* dialog = visibleProgressWindow(NameMode::Rename);
    ASSERT_NE(dialog, nullptr);
    dialog->windowHandle()->close();
    EXPECT_TRUE(progressWindows(true).isEmpty());

    // Values below, inside and far above the range must all be accepted by a handle whose window
    // the user has closed. Neither they nor the later setMaximum() and show() may create a second
    // window.
    for (const int value : {-5, 0, 3, 1000000}) handle->setValue(value);
    handle->setMaximum(10);
    handle->show();
    EXPECT_TRUE(progressWindows(true).isEmpty()) << "the closed window reappeared";
    settle();
    EXPECT_TRUE(progressWindows(false).isEmpty());
    // By now the widget is destroyed although the handle still exists, so this close has to cope
    // with having no window.
    handle->close();
}

TEST_F(ProgressRunTest, TwoFilesFillTheBar) {
    addFiles(source, 2);
    ObservedProgress observed;
    // Puts the bar's state into the same list as the calls, which shows where in the sequence the
    // yield falls.
    events.action = [&](int) {
        if (QWidget* dialog = visibleProgressWindow(NameMode::Dummy))
            observed.calls << barText(dialog);
    };
    BatchRun run({observed, messages, events, files, journals, japaneseDateFormats()});
    run.run(window);

    // The maximum is the number of files less one and the values are indexes from 0, so two files
    // give maximum 1 and values 0 and 1. The first bar line comes from the yield after show(), the
    // last one from close() once the bar has settled.
    EXPECT_EQ(observed.calls, (QStringList{QStringLiteral("max 1"), QStringLiteral("show"),
                                           QStringLiteral("bar 0/0..1"), QStringLiteral("value 0"),
                                           QStringLiteral("value 1"), QStringLiteral("bar 1/0..1"),
                                           QStringLiteral("close")}));
    EXPECT_EQ(processed().size(), 2);
}

TEST_F(ProgressRunTest, SecondRunGetsANewWindowWithAnEmptyBar) {
    addFiles(source, 3);
    // A QPointer turns null when its widget is deleted, so it can be asked about the first window
    // after the run without touching freed memory.
    QPointer<QWidget> first;
    events.action = [&](int index) {
        if (index == 0) first = visibleProgressWindow(NameMode::Dummy);
    };
    BatchRun run({progress, messages, events, files, journals, japaneseDateFormats()});
    run.run(window);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(first.isNull()) << "the first run's window was not destroyed";

    TempFolder second;
    addFiles(second, 2);
    window.form.sourceFolder = second.path();
    QString barAtStart;
    int windowsAtStart = 0;
    ScriptedYield secondEvents;
    secondEvents.action = [&](int index) {
        if (index != 0) return;
        // Hidden windows are counted too, so a leftover from the first run would make this 2.
        windowsAtStart = int(progressWindows(false).size());
        if (QWidget* dialog = visibleProgressWindow(NameMode::Dummy)) barAtStart = barText(dialog);
    };
    BatchRun secondRun({progress, messages, secondEvents, files, journals, japaneseDateFormats()});
    secondRun.run(window);
    EXPECT_EQ(windowsAtStart, 1);
    // Three files gave the first window a maximum of 2. The second run has two files, so 0..1
    // shows that both value and range are its own.
    EXPECT_EQ(barAtStart, u"bar 0/0..1");
}

TEST(ProgressWindows, OpenAtTheirPlacesWhateverTheMainWindow) {
    QWidget mainWindow;
    // A visible main window away from the screen's corner would show up in the positions below if
    // either progress window were placed relative to it.
    mainWindow.setGeometry(500, 300, 400, 300);
    mainWindow.show();
    ProgressWindows progress;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);

    const std::unique_ptr<ProgressWindow> rename = progress.open(NameMode::Rename, [] {});
    rename->setMaximum(4);
    rename->show();
    QWidget* dialog1 = visibleProgressWindow(NameMode::Rename);
    ASSERT_NE(dialog1, nullptr);
    // The rename window has a fixed offset from the corner of the whole screen, while the dummy
    // window below is centred in the area that panels leave free.
    EXPECT_EQ(dialog1->geometry(),
              QRect(screen->geometry().topLeft() + QPoint(184, 250), QSize(277, 91)));

    const std::unique_ptr<ProgressWindow> dummy = progress.open(NameMode::Dummy, [] {});
    dummy->setMaximum(4);
    dummy->show();
    QWidget* dialog = visibleProgressWindow(NameMode::Dummy);
    ASSERT_NE(dialog, nullptr);
    const QPoint offCentre = dialog->geometry().center() - screen->availableGeometry().center();
    // Centres are whole pixels and the window's sides are odd, so rounding may shift it by one
    // pixel in one direction.
    EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << ", " << offCentre.y();
    EXPECT_EQ(dialog->size(), QSize(277, 91));
    dummy->close();
    rename->close();
}

struct LayoutCase {
    NameMode mode;
    QString caption;
    QString waiting;
    QRect waitingPlace;
};

TEST(ProgressWindows, AreCreatedHiddenAsLaidOutAndShownModelessUnowned) {
    const std::vector<LayoutCase> cases = {
        {NameMode::Dummy, QStringLiteral("ダミーファイル作成"),
         QStringLiteral("作成中・・・しばらくお待ちください"), QRect(48, 12, 181, 13)},
        {NameMode::Rename, QStringLiteral("リネーム"),
         QStringLiteral("リネーム中・・・しばらくお待ちください"), QRect(44, 12, 189, 13)},
    };
    ProgressWindows progress;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(windowName(c.mode).toStdString());
        const std::unique_ptr<ProgressWindow> handle = progress.open(c.mode, [] {});
        // open() alone creates no widget; the first call on the handle, setMaximum() below, does.
        // The check also relies on the previous case having left nothing behind.
        EXPECT_TRUE(progressWindows(false).isEmpty()) << "created before its first use";
        handle->setMaximum(7);
        const QList<QWidget*> created = progressWindows(false);
        ASSERT_EQ(created.size(), 1);
        QWidget* window = created.first();
        EXPECT_EQ(window->objectName(), windowName(c.mode));
        EXPECT_FALSE(window->isVisible());

        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_EQ(window->minimumSize(), QSize(277, 91));
        EXPECT_EQ(window->maximumSize(), QSize(277, 91));
        const Qt::WindowFlags flags = window->windowFlags();
        // Qt::Tool shares bits with other window types, so the type has to be masked out and
        // compared whole; testing for the bit pattern alone would also accept parts of it.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no task-bar entry
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(window->windowIcon().isNull());

        auto* label = window->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.waiting);
        expectLabelFitsItsPlace(*label, c.waitingPlace);

        QProgressBar* bar = barOf(window);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->geometry(), QRect(16, 32, 245, 21));
        EXPECT_EQ(barText(window), u"bar 0/0..7");

        auto* cancel = window->findChild<QPushButton*>(cancelName(c.mode));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), u"中止");
        EXPECT_EQ(cancel->geometry(), QRect(96, 60, 85, 25));
        // Default and auto-default are the properties through which Enter in a QDialog presses a
        // button, so both have to be off to keep Enter from cancelling.
        EXPECT_FALSE(cancel->isDefault());
        EXPECT_FALSE(cancel->autoDefault());

        handle->show();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        handle->close();
        // No settle() comes before this, so close() has to destroy the window at once and not
        // merely hide it.
        EXPECT_TRUE(progressWindows(false).isEmpty());
    }
}

// A maximum, the values given in turn, and the share of the bar that must be filled after the last
// of them. The share is compared because the widget's own range need not equal the given maximum.
struct BarCase {
    int maximum;
    std::vector<int> values;
    double filled;  // share of the bar
};

TEST(ProgressWindows, BarShowsEveryMaximumSensibly) {
    const std::vector<BarCase> cases = {
        {-1, {}, 0.0},     // empty listing: an empty bar, not a busy indicator
        {0, {}, 0.0},      // one file, before it is done
        {0, {0}, 1.0},     // one file, done
        {1, {0}, 0.0},     // two files, the first done
        {1, {0, 1}, 1.0},  // two files, both done
        {4, {0, 1, 2}, 0.5},
        {4, {99}, 1.0},  // out of range, from either side: taken without failing
        {4, {-3}, 0.0},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "maximum " << c.maximum << ", " << c.values.size() << " value(s)");
        Dialog window;
        window.setMaximum(c.maximum);
        window.show();
        for (const int value : c.values) window.setValue(value);
        settle();
        const QProgressBar* bar = barOf(&window);
        // A QProgressBar with equal ends shows a busy indicator, so maximum 0 and -1 must still
        // give it a real range. This also keeps the division below from dividing by zero. For
        // maximum 4 with last value 2 the share is 2/4 = 0.5.
        ASSERT_GT(bar->maximum(), bar->minimum());
        EXPECT_DOUBLE_EQ(double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()),
                         c.filled);
    }
}

// Counts paint events and returns false for each event, so the watched bar still paints as usual.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(ProgressWindows, BarTakesEveryValueButPaintsOnlyWhenItCatchesUp) {
    Dialog window;
    window.setMaximum(9999);
    window.show();
    // A window that is not exposed gets no paint events, and a count of 0 would then prove
    // nothing. The settle() after it lets the first paints pass before counting starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    QProgressBar* bar = barOf(&window);
    PaintCounter counter;
    bar->installEventFilter(&counter);

    for (int value = 0; value <= 9999; ++value) window.setValue(value);
    // The loop never returns to event processing, so neither a paint nor a timed bar update can
    // happen in it, and the bar still holds 0 after 10,000 values.
    EXPECT_EQ(counter.paints, 0) << "the bar painted while the run held the thread";
    EXPECT_EQ(bar->value(), 0);

    settle();
    EXPECT_EQ(bar->value(), 9999);
    // One catch-up takes the bar straight to the latest value. The upper limit of three paints
    // matches the three intervals that settle() waits.
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 3);
}

// A run that reads its files whole shows their bytes beside the files in the bar; one that
// does not shows no text.
TEST(ProgressWindows, BytesAreShownBesideTheFilesOnceGiven) {
    Dialog window;
    window.setMaximum(199);
    window.show();
    window.setValue(11);
    settle();
    EXPECT_FALSE(barOf(&window)->isTextVisible());
    // Bytes done come first, then the total; shifting by 20 turns megabytes into bytes. In the
    // text, value 11 appears as 12 files done and maximum 199 as 200 files, since both count from
    // 0.
    window.setBytes(qint64(1536) << 20, qint64(2000) << 20);
    settle();
    EXPECT_TRUE(barOf(&window)->isTextVisible());
    EXPECT_EQ(barOf(&window)->text(), u"12 / 200 件　1,536 / 2,000 MB");
}

}  // namespace

namespace {

// An undo has a window of its own, whatever the mode of the run it takes back.
TEST(UndoProgressWindow, SaysThatARunIsBeingUndone) {
    ProgressWindows windows;
    for (const NameMode mode : {NameMode::Dummy, NameMode::Rename}) {
        std::unique_ptr<ProgressWindow> progress = windows.openUndo(mode, [] {});
        progress->setMaximum(9);
        progress->show();
        QWidget* shown = nullptr;
        // The shared helpers know only the names of the two run windows, so the undo window is
        // searched for here.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == u"UndoProgress" && widget->isVisible()) shown = widget;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("元に戻す"));
        const QLabel* waiting = shown->findChild<QLabel*>();
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting->text(), QStringLiteral("元に戻しています・・・お待ちください"));
        EXPECT_GE(waiting->width(), waiting->sizeHint().width()) << "the text fits its line";
        progress->close();
    }
}

}  // namespace

namespace {

// Esc does what 中止 does, in the window of a dummy run, of a rename and of an undo.
TEST(ProgressWindows, EscapeCancelsEveryKind) {
    ProgressWindows windows;
    using Open = std::function<std::unique_ptr<ProgressWindow>(std::function<void()>)>;
    // Pairs the object name of each kind of window with a way to open it, so that one loop can
    // treat all three alike. The lambdas refer to "windows", which must outlive them.
    const std::pair<const char*, Open> kinds[] = {
        {"Dialog", [&](std::function<void()> f) { return windows.open(NameMode::Dummy, f); }},
        {"Dialog1", [&](std::function<void()> f) { return windows.open(NameMode::Rename, f); }},
        {"UndoProgress",
         [&](std::function<void()> f) { return windows.openUndo(NameMode::Dummy, f); }},
    };
    for (const auto& [name, open] : kinds) {
        int cancelled = 0;
        std::unique_ptr<ProgressWindow> progress = open([&cancelled] { ++cancelled; });
        progress->setMaximum(3);
        progress->show();
        QWidget* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible()) shown = widget;
        ASSERT_NE(shown, nullptr) << name;
        QTest::keyClick(shown, Qt::Key_Escape);
        // Exactly one call: a key handled both by the window and by its button would count 2.
        EXPECT_EQ(cancelled, 1) << name;
        progress->close();
    }
}

}  // namespace
