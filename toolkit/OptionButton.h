#pragma once

#include <QRadioButton>

// One of a pair of option buttons whose exclusivity is managed here rather than by Qt,
// so that neither button being selected is a reachable state. Selecting a button first
// deselects its partner (which runs nothing), then emits selected(); deselecting runs
// nothing, nor does selecting a selected button. A user's click or arrow key selects;
// clicking the selected button does nothing. The pair is one tab stop: only the selected
// button (the first one when neither is) takes the focus by Tab.
class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

    // Ties two buttons into a pair; first is the tab stop when neither is selected.
    static void pair(OptionButton& first, OptionButton& second);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

signals:
    // The click handler: the button has just become selected.
    void selected();

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateTabStops();

    OptionButton* m_partner = nullptr;
    bool m_first = false;
};
