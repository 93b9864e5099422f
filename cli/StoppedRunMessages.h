#pragma once

#include "cli/InterruptYield.h"
#include "cli/TerminalProgress.h"
#include "naming/NameOptions.h"
#include "platform/MessageBox.h"

// The messages of a run that a signal may stop. Once a signal was caught, the run's closing
// message says that the run was stopped and how many files it left, with its counts, instead
// of the message of a run that went to its end; other messages pass as they are.
class StoppedRunMessages : public MessageBox {
public:
    StoppedRunMessages(MessageBox& messages, const InterruptYield& events,
                       const TerminalProgress& progress, NameMode mode)
        : m_messages(messages), m_events(events), m_progress(progress), m_mode(mode) {}
    MessageAnswer show(const MessageRequest& request) override;

private:
    MessageBox& m_messages;
    const InterruptYield& m_events;
    const TerminalProgress& m_progress;
    NameMode m_mode;
};
