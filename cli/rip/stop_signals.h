#pragma once
// SIGTERM (the desktop closing plavona-rip) and SIGINT (Ctrl+C) stop the rip between two reads,
// so that it removes its part file, writes its log saying it was stopped and exits with 1,
// instead of dying with a hidden part file left behind.
#include <atomic>

// Points both signals at `stop` (set to true when one comes). Blocking calls are not restarted,
// so a signal is felt at once.
void StopOnSignals(std::atomic<bool>& stop);
