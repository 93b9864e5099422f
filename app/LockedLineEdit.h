#pragma once

#include <QLineEdit>

// A read-only one-line box that input methods leave alone as well. A read-only QLineEdit
// still takes an input method and inserts the text it commits; this one declines the input
// method, so that typing through it changes nothing, as plain typing does not.
class LockedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit LockedLineEdit(QWidget* parent);

    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
};
