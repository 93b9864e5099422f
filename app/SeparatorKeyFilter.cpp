#include "app/SeparatorKeyFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

bool refused(QChar c) {
    return c == u'/' || c == u'.' || c == u'\\';
}

}  // namespace

SeparatorKeyFilter::SeparatorKeyFilter(std::function<void()> afterKey, QObject* parent)
    : QObject(parent), m_afterKey(std::move(afterKey)) {}

bool SeparatorKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Keys that type no character (arrows, Shift, ...) are not key presses of the box.
        if (typed.isEmpty()) return false;
        m_afterKey();
        return typed.size() == 1 && refused(typed.front());
    }
    if (event->type() == QEvent::InputMethod) {
        // The event also ends or updates the text being composed, so it goes on, only
        // without the refused characters in what it commits.
        auto* input = static_cast<QInputMethodEvent*>(event);
        QString committed = input->commitString();
        if (committed.isEmpty()) return false;
        if (committed.removeIf(refused).size() != input->commitString().size())
            input->setCommitString(committed, input->replacementStart(),
                                   input->replacementLength());
        m_afterKey();
        return false;
    }
    return QObject::eventFilter(watched, event);
}
