#include "cli/InterruptYield.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void noteInterrupt(int signalNumber) {
    g_interrupted = 1;
    // The next one is not caught: a run that does not stop can still be ended.
    std::signal(signalNumber, SIG_DFL);
}

}  // namespace

InterruptYield::InterruptYield() {
    g_interrupted = 0;
    std::signal(SIGINT, noteInterrupt);
    std::signal(SIGTERM, noteInterrupt);
}

InterruptYield::~InterruptYield() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

bool InterruptYield::yield() {
    if (!g_interrupted || !m_stop) return false;
    g_interrupted = 0;
    m_stop();
    return true;
}
