/*
 * Answers every request at once, Yes to a yes-or-no question and Ok otherwise, even when quiet
 * suppressed its text.
 */
#include "cli/TerminalMessages.h"

#include "cli/StandardStreams.h"

MessageAnswer TerminalMessages::show(const MessageRequest& request) {
    if (!m_quiet || request.icon != MessageIcon::Information)
        standardstreams::writeMessage(request.text);
    return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}
