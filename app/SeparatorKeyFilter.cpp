#include "app/SeparatorKeyFilter.h"

#include <QKeyEvent>

SeparatorKeyFilter::SeparatorKeyFilter(std::function<void()> afterKey, QObject* parent)
    : QObject(parent), m_afterKey(std::move(afterKey)) {}

bool SeparatorKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Keys that type no character (arrows, Shift, ...) are not key presses of the box.
    if (typed.isEmpty()) return false;
    const bool discard = typed == u"/" || typed == u"." || typed == u"\\";
    m_afterKey();
    return discard;
}
