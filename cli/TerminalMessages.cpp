#include "cli/TerminalMessages.h"

#include <cstdio>

MessageAnswer TerminalMessages::show(const MessageRequest& request) {
    std::fputs((request.text + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
    return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}
