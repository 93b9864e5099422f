/*
 * Checks the about box with real widgets: its layout, that there is only one at a time, the ways
 * to close it, what its links open, and its part in keeping the program running. Each box is
 * opened through frmAbout::showSingle(), which takes a caller's QPointer; that pointer leads to
 * the open box and turns null once it is destroyed. Destruction is deferred, so tests call
 * flushDeletions() before they look at the pointer or count boxes. Links go to a recording opener,
 * except in one test that follows them through Qt's desktop services.
 */
#include "dialogs/frmAbout.h"
#include "tests/dialogs/LabelPlacement.h"
#include "toolkit/DesktopUrlOpener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Stands in for the desktop and keeps each address in the order it was opened, so a click starts
// no browser or mail program.
class FakeOpener : public UrlOpener {
public:
    QStringList opened;
    void open(const QString& address) override { opened << address; }
};

QIcon solidIcon(const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Searches the whole application instead of trusting the slot, so a second box that the slot does
// not know of is found too.
QList<frmAbout*> aboutBoxes() {
    QList<frmAbout*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<frmAbout*>(widget)) boxes << box;
    return boxes;
}

// Without a running event loop, a deleteLater() stays pending until its event is sent explicitly
// like this.
void flushDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AboutBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A test may already have closed the box, in which case the slot is null and there is
        // nothing to close.
        if (m_slot) m_slot->close();
        flushDeletions();
        EXPECT_TRUE(aboutBoxes().isEmpty());
    }

    // Calls go through the same slot, so a second call while the box is open meets the first one
    // there.
    frmAbout* open() { return frmAbout::showSingle(m_slot, m_icon, opener); }

    template <class T>
    T* child(const char* name) {
        // Looks inside the box in the slot, so open() has to come first. A missing control is
        // reported with EXPECT, since ASSERT cannot be used in a function that returns a value;
        // the caller then gets null.
        T* control = m_slot->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    FakeOpener opener;
    QPointer<frmAbout> m_slot;
    QIcon m_icon = solidIcon(QColor(200, 30, 40));
};

struct Place {
    const char* name;
    QRect rect;
};

TEST_F(AboutBoxTest, IsLaidOutAsDesigned) {
    frmAbout* box = open();
    EXPECT_EQ(box->windowTitle(), u"ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->minimumSize(), QSize(257, 125));
    EXPECT_EQ(box->maximumSize(), QSize(257, 125));
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no task-bar entry
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(box->windowIcon().isNull());
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_LE((box->geometry().center() - screen->availableGeometry().center()).manhattanLength(),
              1);

    const std::vector<Place> places = {
        {"cmdOK", {82, 92, 92, 23}},           {"picIcon", {12, 8, 32, 32}},
        {"lblDescription", {56, 40, 151, 12}}, {"lblTitle", {52, 12, 129, 19}},
        {"lblVersion", {188, 16, 55, 15}},     {"Label1", {48, 60, 165, 13}},
        {"Label2", {78, 76, 101, 13}},
    };
    for (const Place& place : places) {
        QWidget* control = child<QWidget>(place.name);
        ASSERT_NE(control, nullptr);
        // Labels with text are judged by the shared label check. The button and the picture, a
        // label without text, must have exactly the given rectangle.
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty())
            expectLabelFitsItsPlace(*label, place.rect);
        else
            EXPECT_EQ(control->geometry(), place.rect) << place.name;
    }

    EXPECT_EQ(child<QLabel>("lblTitle")->text(), u"Brindle");
    const QFont title = child<QLabel>("lblTitle")->font();
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(title.pointSize(), 12);
    EXPECT_EQ(child<QLabel>("lblVersion")->text(), u"Ver 1.0β");
    EXPECT_FALSE(child<QLabel>("lblDescription")->text().isEmpty());

    auto* cmdOK = child<QPushButton>("cmdOK");
    EXPECT_EQ(cmdOK->text(), u"OK");
    EXPECT_TRUE(cmdOK->isDefault());

    const QPixmap picture = child<QLabel>("picIcon")->pixmap();
    // The size is compared in device-independent pixels, so the check also holds on a scaled
    // screen. The pixel from the middle shows that the picture is the icon handed to showSingle().
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_EQ(picture.toImage().pixelColor(16, 16), QColor(200, 30, 40));

    for (const char* name : {"Label1", "Label2"}) {
        SCOPED_TRACE(name);
        const QLabel* link = child<QLabel>(name);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(link->cursor().shape(), Qt::CrossCursor);
        EXPECT_FALSE(link->font().underline());
        // Plain text means that the label itself knows no link; a click has to be handled by the
        // box.
        EXPECT_EQ(link->textFormat(), Qt::PlainText);
    }
}

TEST_F(AboutBoxTest, HelpTwiceGivesOneBoxBroughtToTheFront) {
    frmAbout* first = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));

    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really have become active first, or the box would still be in front
    // and the last check would pass without proving anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    EXPECT_EQ(open(), first);
    EXPECT_EQ(aboutBoxes().size(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
}

struct KeyCase {
    const char* target;  // the control that holds the focus, or that the key is sent to
    Qt::Key key;
};

TEST_F(AboutBoxTest, OkEnterAndEscCloseTheBoxWhereverTheFocusIs) {
    // Return and Enter are separate keys in Qt, the second being the one on the keypad, so both
    // are tried. Keys sent to a label, which does not use them, pass on to its parent, the box.
    const std::vector<KeyCase> cases = {
        {"cmdOK", Qt::Key_Escape},    {"cmdOK", Qt::Key_Return},  {"cmdOK", Qt::Key_Enter},
        {"lblTitle", Qt::Key_Escape}, {"Label1", Qt::Key_Return}, {"picIcon", Qt::Key_Enter},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " key " << c.key);
        // Each case destroys its box, so this opens a new one every time.
        frmAbout* box = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("cmdOK"));
        QTest::keyClick(child<QWidget>(c.target), c.key);
        flushDeletions();
        EXPECT_TRUE(m_slot.isNull()) << "the box was not destroyed";
    }
    open();
    QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    flushDeletions();
    EXPECT_TRUE(m_slot.isNull());
    // Covers all closings above, including Return sent to a link label: none may open an address.
    EXPECT_TRUE(opener.opened.isEmpty());
}

struct ClickCase {
    const char* control;
    // Empty for a control that must not open anything when clicked.
    std::optional<QString> opens;
};

TEST_F(AboutBoxTest, LinksOpenWhatTheyShowAndLeaveTheBoxOpen) {
    frmAbout* box = open();
    const QString web = child<QLabel>("Label1")->text();
    const QString mail = child<QLabel>("Label2")->text();
    EXPECT_TRUE(web.startsWith(u"https://")) << web.toStdString();
    EXPECT_TRUE(mail.contains(u'@')) << mail.toStdString();

    const std::vector<ClickCase> cases = {
        {"Label1", web},    {"Label2", u"mailto:" + mail}, {"picIcon", {}}, {"lblTitle", {}},
        {"lblVersion", {}}, {"lblDescription", {}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.control);
        opener.opened.clear();
        QTest::mouseClick(child<QWidget>(c.control), Qt::LeftButton);
        EXPECT_EQ(opener.opened, c.opens ? QStringList{*c.opens} : QStringList{});
        // Had the click closed the box, its pending deletion would happen here and the slot would
        // be null in the next check.
        flushDeletions();
        ASSERT_EQ(m_slot, box);
        EXPECT_TRUE(box->isVisible());
    }
}

// Catches what the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Qt calls this by the name given to setUrlHandler(), so it has to stay a slot that takes one
    // QUrl; a rename would not be noticed by the compiler.
    void catchUrl(const QUrl& url) { urls << url; }
};

TEST(AboutBox, LinksReachTheDesktopThroughTheRealOpener) {
    UrlCatcher catcher;
    // Handlers apply to the whole process. They are removed again below, before the catcher goes
    // out of scope, so that later tests do not reach a destroyed object.
    for (const QString& scheme : {QStringLiteral("https"), QStringLiteral("mailto")})
        QDesktopServices::setUrlHandler(scheme, &catcher, "catchUrl");
    DesktopUrlOpener opener;
    QPointer<frmAbout> slot;
    frmAbout* box = frmAbout::showSingle(slot, QIcon(), opener);
    QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
    for (const QString& scheme : {QStringLiteral("https"), QStringLiteral("mailto")})
        QDesktopServices::unsetUrlHandler(scheme);

    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl(frmAbout::webAddress()),
                                         QUrl(u"mailto:" + frmAbout::mailAddress())}));
    box->close();
    flushDeletions();
}

// Closing the main window leaves the box on the screen; the program ends when it is closed.
TEST(AboutBox, KeepsTheProgramRunningUntilItIsClosed) {
    FakeOpener opener;
    QWidget mainWindow;
    mainWindow.show();
    QPointer<frmAbout> slot;
    frmAbout::showSingle(slot, QIcon(), opener);

    bool boxOpenAfterMainWindow = false;
    bool endedByTheBox = false;
    QTimer closeMain;
    closeMain.setSingleShot(true);
    QObject::connect(&closeMain, &QTimer::timeout, [&] { mainWindow.close(); });
    QTimer closeBox;
    closeBox.setSingleShot(true);
    QObject::connect(&closeBox, &QTimer::timeout, [&] {
        // Read before the box is closed, as this is the evidence that it survived the main window
        // by itself.
        boxOpenAfterMainWindow = slot && slot->isVisible();
        if (slot) slot->close();
        endedByTheBox = true;
    });
    QTimer safetyNet;  // ends the loop should nothing else
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::quit(); });
    // The main window closes as soon as the loop starts and the box 200 ms later, which leaves
    // time for a wrong early end to show. The third timer only keeps a failing test from hanging.
    closeMain.start(0);
    closeBox.start(200);
    safetyNet.start(10000);
    QApplication::exec();

    EXPECT_TRUE(boxOpenAfterMainWindow) << "the program ended with the main window";
    EXPECT_TRUE(endedByTheBox);
    // A single-shot timer is inactive once it has fired, so one still active means that the loop
    // ended before the ten seconds were up.
    EXPECT_TRUE(safetyNet.isActive()) << "closing the box did not end the program";
    flushDeletions();
}

}  // namespace

#include "frmAboutTest.moc"
