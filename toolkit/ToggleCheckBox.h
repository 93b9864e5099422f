#pragma once

#include <QCheckBox>

// A check box with three states (0 unchecked, 1 checked, 2 grayed) whose user click only
// toggles: unchecked -> checked, checked or grayed -> unchecked. The grayed state is
// reached by assignment only. stateChanged fires for every real change, also for an
// assignment and also while the box is disabled.
class ToggleCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit ToggleCheckBox(const QString& text, QWidget* parent = nullptr);

    int state() const;
    // Returns false, changing nothing, for anything but 0, 1 and 2.
    bool setState(int state);

protected:
    void nextCheckState() override;
};
