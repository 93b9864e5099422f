/*
 * Turns input methods away twice: the enabled query answers false, and an event that arrives
 * anyway is ignored, never reaching QLineEdit.
 */
#include "app/LockedLineEdit.h"

#include <QInputMethodEvent>

LockedLineEdit::LockedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

QVariant LockedLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void LockedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}
