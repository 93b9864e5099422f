/*
 * Drives a shown CommentBox through its setters, the keyboard, an input method, undo and its
 * context menu, and compares what text() gives afterwards. The rule under test is that text()
 * keeps no-break spaces and gives CR LF for each line break, however the break came in. The
 * fixture builds a new box holding kStart for each test, so no test depends on what another left
 * in it.
 */
#include "app/CommentBox.h"

#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Holds the two things QPlainTextEdit::toPlainText() changes: it gives a no-break space as an
// ordinary space and a line break as LF alone.
const QString kStart = QStringLiteral("a\u00a0b\r\nc");

// Puts the caret at the end of the text, as a click there would.
void caretToEnd(CommentBox& box) {
    QTextCursor cursor = box.textCursor();
    cursor.movePosition(QTextCursor::End);
    box.setTextCursor(cursor);
}

class CommentBoxText : public testing::Test {
protected:
    CommentBoxText() {
        box.show();
        // EXPECT, because a fatal assertion returns from its function and so cannot stand in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        box.setText(kStart);
    }
    CommentBox box;
};

TEST_F(CommentBoxText, KeepsNoBreakSpacesAndGivesCrLfForEveryKindOfLineBreak) {
    EXPECT_EQ(box.text(), kStart);
    // LF, CR and CR LF must each count as one break: three breaks make four blocks, where a CR LF
    // taken as two would make five.
    box.setText(QStringLiteral("x\ny\rz\r\n\u00a0"));
    EXPECT_EQ(box.text(), u"x\r\ny\r\nz\r\n\u00a0");
    EXPECT_EQ(box.blockCount(), 4);
}

// Each change comes after a read, so a text kept from before the change would show.
TEST_F(CommentBoxText, EveryWayOfChangingTheTextIsSeenByTheNextRead) {
    struct Change {
        const char* name;
        std::function<void(CommentBox&)> make;
        QString expected;
    };
    // Each row starts again from kStart, so the order of the rows does not matter.
    const Change changes[] = {
        {"setText", [](CommentBox& box) { box.setText(QStringLiteral("d\re")); },
         QStringLiteral("d\r\ne")},
        {"setText of nothing", [](CommentBox& box) { box.setText(QString()); }, QString()},
        {"setPlainText", [](CommentBox& box) { box.setPlainText(QStringLiteral("p")); },
         QStringLiteral("p")},
        {"clear", [](CommentBox& box) { box.clear(); }, QString()},
        {"typing",
         [](CommentBox& box) {
             caretToEnd(box);
             QTest::keyClicks(&box, QStringLiteral("xy"));
         },
         kStart + u"xy"},
        {"Enter",
         [](CommentBox& box) {
             caretToEnd(box);
             QTest::keyClick(&box, Qt::Key_Return);
         },
         kStart + u"\r\n"},
        {"Shift+Enter",
         [](CommentBox& box) {
             caretToEnd(box);
             // Shift+Enter puts a line separator (U+2028) inside the block instead of starting a
             // new one; it must read as CR LF too.
             QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
         },
         kStart + u"\r\n"},
        {"Backspace",
         [](CommentBox& box) {
             caretToEnd(box);
             QTest::keyClick(&box, Qt::Key_Backspace);
         },
         QStringLiteral("a\u00a0b\r\n")},
        {"input method",
         [](CommentBox& box) {
             caretToEnd(box);
             QInputMethodEvent event;
             // Committed text arrives without a key press, so watching keys alone would miss it.
             event.setCommitString(QStringLiteral("行目"));
             QCoreApplication::sendEvent(&box, &event);
         },
         kStart + u"行目"},
        {"replaceSelection",
         [](CommentBox& box) {
             box.selectAll();
             box.replaceSelection(QStringLiteral("r\ns"));
         },
         QStringLiteral("r\r\ns")},
        {"undo",
         [](CommentBox& box) {
             caretToEnd(box);
             QTest::keyClicks(&box, QStringLiteral("u"));
             // This read takes in the typed "u", so a text kept from it would show after the undo.
             // A failure here leaves only the lambda.
             ASSERT_EQ(box.text(), kStart + u"u");
             box.undo();
         },
         kStart},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        box.setText(kStart);
        ASSERT_EQ(box.text(), kStart);
        change.make(box);
        EXPECT_EQ(box.text(), change.expected);
    }
}

TEST_F(CommentBoxText, ListenersToTextChangedReadTheNewText) {
    QStringList seen;
    QObject::connect(&box, &QPlainTextEdit::textChanged, [&] { seen.append(box.text()); });
    box.setText(QStringLiteral("one"));
    // setText may notify more than once, so only the last reading counts; the Return below must
    // notify exactly once.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), u"one");
    seen.clear();
    caretToEnd(box);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(seen, QStringList{QStringLiteral("one\r\n")});
}

}  // namespace

namespace {

// The box's menu offers every field, and the one chosen goes in at the caret.
TEST_F(CommentBoxText, ItsMenuInsertsAFieldAtTheCaret) {
    box.setText(QStringLiteral("ab"));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(1);
    box.setTextCursor(cursor);
    // The caller owns the menu. The submenu found in it is its child, so both are used before the
    // pointer goes out of scope.
    std::unique_ptr<QMenu> menu(box.createContextMenu(QPoint(1, 1)));
    QMenu* fields = menu->findChild<QMenu*>(QStringLiteral("mnuFields"));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->title(), QStringLiteral("差し込み項目"));
    QStringList offered;
    for (QAction* action : fields->actions()) offered << action->text();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("{名前}"), QStringLiteral("{パス}"),
                                    QStringLiteral("{媒体名}"), QStringLiteral("{サイズ}"),
                                    QStringLiteral("{日時}"), QStringLiteral("{SHA-256}")}));
    fields->actions().at(5)->trigger();
    EXPECT_EQ(box.text(), QStringLiteral("a{SHA-256}b"));
}

}  // namespace
