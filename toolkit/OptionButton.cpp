/*
 * Keeps two radio buttons exclusive through pointers to each other. Clicks and arrow keys both end
 * in setSelected(), which updates the check marks and tab stops of the pair before it emits, so a
 * handler sees the final state.
 */
#include "toolkit/OptionButton.h"

#include <QKeyEvent>

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    // With Qt's own exclusivity on, a checked button among its siblings could not be unchecked by
    // setChecked(false).
    setAutoExclusive(false);
}

void OptionButton::pair(OptionButton& first, OptionButton& second) {
    first.m_partner = &second;
    second.m_partner = &first;
    first.m_first = true;
    second.m_first = false;
    first.updateTabStops();
}

void OptionButton::setSelected(bool selected) {
    if (selected == isChecked()) return;
    if (selected && m_partner && m_partner->isChecked()) m_partner->setChecked(false);
    setChecked(selected);
    updateTabStops();
    if (selected) emit this->selected();
}

void OptionButton::nextCheckState() {
    setSelected(true);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (m_partner && m_partner->isEnabled()) {
                m_partner->setFocus(Qt::OtherFocusReason);
                m_partner->setSelected(true);
            }
            // Accepted even without an enabled partner, so the arrow key does not move the focus
            // elsewhere.
            event->accept();
            return;
        default:
            QRadioButton::keyPressEvent(event);
    }
}

void OptionButton::updateTabStops() {
    if (!m_partner) return;
    OptionButton& first = m_first ? *this : *m_partner;
    OptionButton& second = m_first ? *m_partner : *this;
    // False when neither is checked, which leaves the first button as the tab stop.
    const bool secondIsStop = second.isChecked() && !first.isChecked();
    first.setFocusPolicy(secondIsStop ? Qt::ClickFocus : Qt::StrongFocus);
    second.setFocusPolicy(secondIsStop ? Qt::StrongFocus : Qt::ClickFocus);
}
