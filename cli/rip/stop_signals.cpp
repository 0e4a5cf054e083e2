#include "stop_signals.h"

#include <csignal>

namespace {

std::atomic<bool>* gStop = nullptr;

void Stop(int) {
    // Lock-free, so safe in a signal handler.
    gStop->store(true);
}

}  // namespace

void StopOnSignals(std::atomic<bool>& stop) {
    static_assert(std::atomic<bool>::is_always_lock_free);
    gStop = &stop;
    struct sigaction action {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
