#pragma once

#include "platform/MessageBox.h"

// The message box on QMessageBox; a box without a title of its own shows the program's name.
class QtMessageBox : public MessageBox {
public:
    MessageAnswer show(const MessageRequest& request) override;
};
