#pragma once

#include <QPushButton>

// A push button that a focused Enter presses as well as Space, as on Windows, without
// being any window's default button.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
