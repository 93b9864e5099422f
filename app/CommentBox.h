#pragma once

#include <QPlainTextEdit>

#include <optional>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    mutable std::optional<QString> m_text;
};
