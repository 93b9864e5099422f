/*
 * Runs a modal QInputDialog per question and turns its confirmed flag into an optional. The flag
 * decides, not the string, because an empty text confirmed with OK is a valid answer.
 */
#include "toolkit/QtInputPrompt.h"

#include <QApplication>
#include <QInputDialog>

std::optional<QString> QtInputPrompt::askText(const QString& title, const QString& label,
                                              const QString& initial) {
    bool confirmed = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, label,
                                               QLineEdit::Normal, initial, &confirmed);
    if (!confirmed) return std::nullopt;
    return text;
}

std::optional<QString> QtInputPrompt::askChoice(const QString& title, const QString& label,
                                                const QStringList& items) {
    bool confirmed = false;
    // Starts on the first item; the false makes the list non-editable, so the answer is one of
    // items.
    const QString item = QInputDialog::getItem(QApplication::activeWindow(), title, label, items, 0,
                                               false, &confirmed);
    if (!confirmed) return std::nullopt;
    return item;
}
