#pragma once

#include "platform/EventYield.h"

#include <functional>

// The command line's yield: there are no events to handle, but once armed, an interrupt
// (Ctrl+C) or a termination request asks the run in progress to stop after its current file,
// as the progress window's cancel button does. A second one ends the program at once.
class InterruptYield : public EventYield {
public:
    InterruptYield() = default;
    ~InterruptYield() override;
    InterruptYield(const InterruptYield&) = delete;
    InterruptYield& operator=(const InterruptYield&) = delete;

    // Catches SIGINT and SIGTERM from now on; until then they end the program at once.
    void arm();
    // Called from the next yield after a signal.
    void onInterrupt(std::function<void()> stop) { m_stop = std::move(stop); }
    bool yield() override;

    // The signal that was caught, or 0.
    int caughtSignal() const;
    // Ends the program by the caught signal with its default action, so that the calling
    // shell sees a command that was interrupted, and a loop over it stops.
    [[noreturn]] void endByCaughtSignal() const;

private:
    std::function<void()> m_stop;
    bool m_armed = false;
    void (*m_previous[2])(int) = {};  // of SIGINT and SIGTERM, put back when done
};
