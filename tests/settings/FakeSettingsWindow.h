#pragma once

#include "settings/SettingsControls.h"

#include <QString>
#include <QStringList>

#include <array>

// The settings controls of the main window with just enough of its handlers to show the
// effects of the assignment order: option buttons that deselect each other, and the Check3
// handler that enables or disables Check4 and clears it. Records every assignment made from
// outside, in order, as "text Path1=...", "option 1=true", "check 3=0".
class FakeSettingsWindow : public SettingsControls {
public:
    // Starts in the reset state: dummy mode, only Check3 checked, "txt" and "_".
    FakeSettingsWindow();

    QString text(Text field) const override;
    void setText(Text field, const QString& value) override;
    int checkState(int box) const override;
    bool setCheckState(int box, int state) override;
    bool optionSelected(int button) const override;
    void setOptionSelected(int button, bool selected) override;

    bool check4Enabled() const { return m_check4Enabled; }
    const QStringList& assignments() const { return m_assignments; }

private:
    void assignCheck(int box, int state);

    std::array<QString, 7> m_texts;
    std::array<int, 7> m_checks{};
    std::array<bool, 2> m_options{true, false};
    bool m_check4Enabled = true;
    QStringList m_assignments;
};
