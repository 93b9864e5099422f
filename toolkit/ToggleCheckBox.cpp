/*
 * Maps Qt's check states to 0, 1 and 2 and back, and replaces the tri-state click cycle, which
 * would pass through gray, with a plain toggle.
 */
#include "toolkit/ToggleCheckBox.h"

ToggleCheckBox::ToggleCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    // Tri-state from the start, so that assigning the grayed state never re-enters
    // QCheckBox's own cycling.
    setTristate(true);
}

int ToggleCheckBox::state() const {
    switch (checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    // Reached only for a value outside the three cases, which then counts as unchecked.
    return 0;
}

bool ToggleCheckBox::setState(int state) {
    switch (state) {
        case 0:
            setCheckState(Qt::Unchecked);
            return true;
        case 1:
            setCheckState(Qt::Checked);
            return true;
        case 2:
            setCheckState(Qt::PartiallyChecked);
            return true;
        default:
            return false;
    }
}

void ToggleCheckBox::nextCheckState() {
    // Clicks on a grayed box give 0, then 1, then 0 again.
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}
