/*
 * Keeps the state of the settings controls in arrays and logs what callers assign. The public
 * setters log first and then change the state; assignCheck does the nested changes without
 * logging, so effects never pass for assignments.
 */
#include "tests/settings/FakeSettingsWindow.h"

namespace {

// Indexed by the enumerator's value, so the names must stay in the order of Text.
QString fieldName(SettingsControls::Text field) {
    static const char* const names[] = {"txtPass", "txtPass2", "Text4", "Text2",
                                        "Text3",   "Text5",    "Text1"};
    return QString::fromLatin1(names[int(field)]);
}

}  // namespace

FakeSettingsWindow::FakeSettingsWindow() {
    m_texts[int(Text::Text3)] = QStringLiteral("txt");
    m_texts[int(Text::Text5)] = QStringLiteral("_");
    // Box numbers start at 1, so this is Check3; set directly, it leaves no log entry.
    m_checks[2] = 1;
}

QString FakeSettingsWindow::text(Text field) const {
    return m_texts[int(field)];
}

void FakeSettingsWindow::setText(Text field, const QString& value) {
    m_assignments << fieldName(field) + u'=' + value;
    m_texts[int(field)] = value;
}

int FakeSettingsWindow::checkState(int box) const {
    return m_checks[box - 1];
}

bool FakeSettingsWindow::setCheckState(int box, int state) {
    // A state outside 0 to 2 is logged too, though refused.
    m_assignments << QStringLiteral("Check%1=%2").arg(box).arg(state);
    if (state < 0 || state > 2) return false;
    assignCheck(box, state);
    return true;
}

bool FakeSettingsWindow::optionSelected(int button) const {
    return m_options[button - 1];
}

void FakeSettingsWindow::setOptionSelected(int button, bool selected) {
    m_assignments << QStringLiteral("Option%1=%2").arg(button).arg(int(selected));
    // 2 - button is the other button's index: 1 for button 1, 0 for button 2.
    if (selected) m_options[2 - button] = false;
    m_options[button - 1] = selected;
}

void FakeSettingsWindow::assignCheck(int box, int state) {
    // An unchanged state triggers no handler.
    if (m_checks[box - 1] == state) return;
    m_checks[box - 1] = state;
    if (box != 3) return;
    // The Check4 link of the Check3 click handler, nested inside the assignment.
    if (state == 1) {
        m_check4Enabled = true;
        assignCheck(4, 0);
    } else {
        assignCheck(4, 0);
        m_check4Enabled = false;
    }
}
