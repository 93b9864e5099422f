#pragma once

#include <QString>

// The controls of the main window whose values the settings file holds. Every setter
// assigns the value as any other code does, so the control's handler runs as it arrives.
class SettingsControls {
public:
    enum class Text { txtPass, txtPass2, Text4, Text2, Text3, Text5, Text1 };

    virtual ~SettingsControls() = default;

    virtual QString text(Text field) const = 0;
    virtual void setText(Text field, const QString& value) = 0;

    // Check1 to Check7 by number; 0 unchecked, 1 checked, 2 grayed.
    virtual int checkState(int box) const = 0;
    // Returns false, changing nothing, for a state other than 0, 1 and 2.
    virtual bool setCheckState(int box, int state) = 0;

    // Option1 (dummy mode) and Option2 (rename mode) by number.
    virtual bool optionSelected(int button) const = 0;
    virtual void setOptionSelected(int button, bool selected) = 0;
};
