#pragma once

#include "platform/MessageBox.h"

// The message box of the command line: the text on standard error, answered at once. The
// command line never asks: a question is answered with its default, はい or OK.
class TerminalMessages : public MessageBox {
public:
    MessageAnswer show(const MessageRequest& request) override;
};
