#pragma once

#include <QPlainTextEdit>

#include <optional>

class QMenu;

// The multi-line comment box: both scroll bars, no wrapping, Enter makes a line break and
// Tab moves the focus on. Its text goes in and out with CR LF line breaks, as a Windows
// text box holds them, so that the dummy files and the settings file see CR LF.
class CommentBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CommentBox(QWidget* parent = nullptr);

    // Built once per change of the document: a run reads it for every file.
    QString text() const;
    // Takes CR LF, LF or CR as line breaks.
    void setText(const QString& text);

    QString selectedText() const;
    // Replaces the selection, or inserts at the caret when nothing is selected; works
    // while the box is disabled too.
    void replaceSelection(const QString& text);

    // The standard menu of a text box, with "差し込み項目" and every field of the comment,
    // each inserted at the caret; the caller owns it.
    QMenu* createContextMenu(const QPoint& position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    mutable std::optional<QString> m_text;
};
