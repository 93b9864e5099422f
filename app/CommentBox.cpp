/*
 * Keeps the document in Qt's own separators and turns them into CR LF only where text leaves it.
 * The full text is built on demand and cached in m_text until contentsChanged drops it, so code
 * that edits the document, whether by setText, a cursor or a menu field, needs no reset of its
 * own.
 */
#include "app/CommentBox.h"

#include "naming/CommentFields.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The document's block and line separators as CR LF; unlike toPlainText() this keeps
// non-breaking spaces as they are.
QString withCrLf(QString text) {
    // Two lines "a" and "b" leave as a, CR, LF, b.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

}  // namespace

CommentBox::CommentBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    // Every edit, typed or assigned, ends in contentsChanged, before the box's textChanged.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_text.reset(); });
}

QString CommentBox::text() const {
    if (!m_text) m_text = withCrLf(document()->toRawText());
    return *m_text;
}

void CommentBox::setText(const QString& text) {
    // The comparison is in CR LF form. An equal text leaves the caret and the undo history alone.
    if (text == this->text()) return;
    setPlainText(text);
}

QString CommentBox::selectedText() const {
    return withCrLf(textCursor().selectedText());
}

void CommentBox::replaceSelection(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    // textCursor() gives a copy, so the edited one has to be handed back.
    setTextCursor(cursor);
}

void CommentBox::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would insert a soft line separator; make it an ordinary line break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() & Qt::ShiftModifier) {
        textCursor().insertBlock();
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMenu* CommentBox::createContextMenu(const QPoint& position) {
    QMenu* menu = createStandardContextMenu(position);
    menu->addSeparator();
    QMenu* fields = menu->addMenu(QStringLiteral("差し込み項目"));
    fields->setObjectName(QStringLiteral("mnuFields"));
    // A cursor edits a read-only or disabled box as well, so the menu has to bar it.
    fields->setEnabled(isEnabled() && !isReadOnly());
    for (const FieldSpelling& spelling : kCommentFields) {
        const QString text = spelling.text.toString();
        connect(fields->addAction(text), &QAction::triggered, this, [this, text] {
            textCursor().insertText(text);
            ensureCursorVisible();
        });
    }
    return menu;
}

void CommentBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu(event->pos());
    // popup() returns at once, so the menu deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
