#include "platform/CodePage932.h"
#include "tests/app/Form1Harness.h"
#include "toolkit/ToggleCheckBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Text being composed, drawn as the input methods draw it: underlined, with the cursor at
// its end.
void compose(QWidget* box, const QString& preedit, bool underlined = true) {
    QTextCharFormat format;
    if (underlined) format.setFontUnderline(true);
    QInputMethodEvent event(preedit,
                            {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), format},
                             {QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    QCoreApplication::sendEvent(box, &event);
}

void commit(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

// The window built under another application font, as a desktop with its own font shows it.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont& font) : m_saved(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_saved); }
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont m_saved;
};

QFont cjkFont(qreal pointSize) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSizeF(pointSize);
    return font;
}

struct NamedBox {
    const char* name;
    QLineEdit* box;
};

std::vector<NamedBox> singleLineBoxes(const Form1& w) {
    const Form1Controls ui(w);
    return {{"txtPass", ui.txtPass}, {"txtPass2", ui.txtPass2}, {"Text4", ui.Text4},
            {"Text2", ui.Text2},     {"Text3", ui.Text3},       {"Text5", ui.Text5}};
}

// The x of the text cursor as the box last painted it.
int paintedCursorX(QLineEdit* box) {
    box->grab();
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// With BRINDLE_PICTURES naming a folder, keeps a picture of the widget there; the screenshot
// script asks for one, as no input method runs under its virtual display.
void keepPicture(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("BRINDLE_PICTURES");
    if (folder.isEmpty()) return;
    // Without a window manager nobody activates the window, and an inactive box draws no cursor.
    widget.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget.window()));
    EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name)));
}

class Form1TextBoxes : public testing::Test {
protected:
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // The window's settings file as saved now, decoded.
    QString savedSettings() {
        harness.window->SaveSettings();
        QFile file(harness.settingsPath());
        if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no settings file";
        return codepage932::decode(file.readAll());
    }

    Form1Harness harness;
};

TEST_F(Form1TextBoxes, ComposedTextStaysOutOfTheValuesUntilCommittedAndTheSeparatorFiltersIt) {
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    for (ToggleCheckBox* box : {ui.Check1, ui.Check2, ui.Check4, ui.Check7}) click(box);
    struct Case {
        QLineEdit* box;
        QString preedit;
        QString commit;
        QString after;  // the box's text after the commit
    };
    const Case cases[] = {
        {ui.Text4, QStringLiteral("でぃすく"), QStringLiteral("ディスク"),
         QStringLiteral("ディスク")},
        {ui.Text2, QStringLiteral("しゃしん"), QStringLiteral("写真"), QStringLiteral("写真")},
        {ui.Text3, QStringLiteral("ｊｐｇ"), QStringLiteral("jpeg1x"), QStringLiteral("jpeg1")},
        {ui.Text5, QStringLiteral("・"), QStringLiteral("a/b.c\\d"), QStringLiteral("abcd")},
        {ui.txtPass, QStringLiteral("ふぉるだ"), QStringLiteral("フォルダ"), QString()},
        {ui.txtPass2, QStringLiteral("ふぉるだ"), QStringLiteral("フォルダ"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commit.toStdString());
        c.box->setText(QString());
        c.box->setFocus();
        const QString preview = ui.Label4->text();
        compose(c.box, c.preedit);
        EXPECT_TRUE(c.box->text().isEmpty());
        EXPECT_EQ(ui.Label4->text(), preview);
        EXPECT_FALSE(savedSettings().contains(c.preedit));
        commit(c.box, c.commit);
        EXPECT_EQ(c.box->text(), c.after);
        EXPECT_FALSE(ui.Label4->text().contains(c.preedit));
        EXPECT_FALSE(savedSettings().contains(c.preedit));
    }
    EXPECT_TRUE(ui.Label4->text().contains(u"ディスクabcd"));

    // A commit of refused characters only changes nothing but redraws, as a typed key does.
    ui.Label4->setText(QStringLiteral("stale"));
    commit(ui.Text5, QStringLiteral("/"));
    EXPECT_EQ(ui.Text5->text(), u"abcd");
    EXPECT_NE(ui.Label4->text(), u"stale");

    // The locked folder fields turn the input method off, so keys reach them as plain typing.
    for (QLineEdit* locked : {ui.txtPass, ui.txtPass2}) {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(locked, &query);
        EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
    }
}

TEST_F(Form1TextBoxes, EveryBoxShowsALineOfJapaneseWithDescendersAndComposedTextUnderlined) {
    const QFont fonts[] = {QApplication::font(), cjkFont(9), cjkFont(11)};
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        const ApplicationFont applied(font);
        Form1& w = harness.startShown();
        const Form1Controls ui(w);
        for (ToggleCheckBox* box : {ui.Check1, ui.Check2, ui.Check4, ui.Check7}) click(box);
        for (const auto& [name, box] : singleLineBoxes(w)) {
            SCOPED_TRACE(name);
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            const QFontMetrics metrics(box->font());
            const int inside = box->height() - 2 * frame;
            EXPECT_LE(metrics.height(), inside);
            EXPECT_LE(metrics.boundingRect(QStringLiteral("漢あgjpqy_")).height(), inside);
            if (box->isReadOnly()) continue;

            box->setText(QString());
            compose(box, QStringLiteral("かなgjpqy"), false);
            const QImage plain = box->grab().toImage();
            compose(box, QStringLiteral("かなgjpqy"));
            EXPECT_NE(box->grab().toImage(), plain) << "the underline is cut";
            compose(box, QString());
        }
        if (&font == &fonts[0]) {  // the desktop's own font, for the README's picture
            ui.Text4->setText(QStringLiteral("gjpqy"));
            ui.Text3->setText(QStringLiteral("jpeg1"));
            ui.Text5->setText(QStringLiteral("_"));
            ui.Text2->setFocus();
            compose(ui.Text2, QStringLiteral("しゃしん"));
            keepPicture(*ui.Frame1, QStringLiteral("preedit.png"));
        }

        // The extension box keeps five characters in view, the cursor after them included.
        for (const QString& extension :
             {QStringLiteral("jpeg1"), QStringLiteral("xhtml"), QStringLiteral("mpeg4")}) {
            SCOPED_TRACE(extension.toStdString());
            ui.Text3->setText(extension);
            ui.Text3->home(false);
            const int start = paintedCursorX(ui.Text3);
            ui.Text3->end(false);
            EXPECT_EQ(paintedCursorX(ui.Text3) - start,
                      QFontMetrics(ui.Text3->font()).horizontalAdvance(extension));
        }
    }
}

TEST_F(Form1TextBoxes, BoxesHoldValuesLongerThan32767CharactersWhole) {
    Form1& w = harness.startShown();
    const Form1Controls ui(w);
    for (ToggleCheckBox* box : {ui.Check1, ui.Check2, ui.Check7}) click(box);
    const QString value(40000, u'x');
    for (const auto& [name, box] : singleLineBoxes(w)) {
        if (box == ui.Text3) continue;  // limited to five characters
        SCOPED_TRACE(name);
        box->setText(value);
        EXPECT_EQ(box->text().size(), value.size());
        if (box->isReadOnly()) continue;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, 'y');
        EXPECT_EQ(box->text().size(), value.size() + 1);
    }
}

}  // namespace
