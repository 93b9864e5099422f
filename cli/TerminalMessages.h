#pragma once

#include "platform/MessageBox.h"

// The message box of the command line: the text on standard error, answered at once. The
// command line never asks: a question is answered with its default, はい or OK. Quiet, it
// leaves out the messages that only say that all went well.
class TerminalMessages : public MessageBox {
public:
    explicit TerminalMessages(bool quiet = false) : m_quiet(quiet) {}
    MessageAnswer show(const MessageRequest& request) override;

private:
    bool m_quiet;
};
