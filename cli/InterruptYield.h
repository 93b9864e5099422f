#pragma once

#include "platform/EventYield.h"

#include <functional>

// The command line's yield: there are no events to handle, but an interrupt (Ctrl+C) or a
// termination request asks the run in progress to stop after its current file, as the
// progress window's cancel button does. A second interrupt ends the program at once.
class InterruptYield : public EventYield {
public:
    InterruptYield();
    ~InterruptYield() override;
    InterruptYield(const InterruptYield&) = delete;
    InterruptYield& operator=(const InterruptYield&) = delete;

    // Called from the next yield after an interrupt.
    void onInterrupt(std::function<void()> stop) { m_stop = std::move(stop); }
    bool yield() override;

private:
    std::function<void()> m_stop;
};
