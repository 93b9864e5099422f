#include "cli/InterruptYield.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t g_pending = 0;
volatile std::sig_atomic_t g_caught = 0;

void noteInterrupt(int signalNumber) {
    g_pending = 1;
    g_caught = signalNumber;
    // The next one is not caught: a run that does not stop can still be ended.
    std::signal(signalNumber, SIG_DFL);
}

}  // namespace

InterruptYield::~InterruptYield() {
    if (!m_armed) return;
    std::signal(SIGINT, m_previous[0]);
    std::signal(SIGTERM, m_previous[1]);
}

void InterruptYield::arm() {
    g_pending = 0;
    g_caught = 0;
    m_armed = true;
    m_previous[0] = std::signal(SIGINT, noteInterrupt);
    m_previous[1] = std::signal(SIGTERM, noteInterrupt);
    // A signal that the caller ignores (a background job of a script) stays ignored.
    if (m_previous[0] == SIG_IGN) std::signal(SIGINT, SIG_IGN);
    if (m_previous[1] == SIG_IGN) std::signal(SIGTERM, SIG_IGN);
}

bool InterruptYield::yield() {
    if (!g_pending || !m_stop) return false;
    g_pending = 0;
    m_stop();
    return true;
}

int InterruptYield::caughtSignal() const {
    return g_caught;
}

void InterruptYield::endByCaughtSignal() const {
    const int signalNumber = g_caught;
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    // Only reached when the signal is blocked: the shell's number for it.
    std::_Exit(128 + signalNumber);
}
