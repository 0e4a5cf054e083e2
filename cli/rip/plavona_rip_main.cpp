// plavona-rip: saves the disc in the drive as FLAC files (see rip/rip_tool.h).
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <string>
#include <vector>

#include "rip/rip_tool.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
    static std::atomic<bool> stop{false};
    StopOnSignals(stop);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunRipTool(args, std::cout, std::cerr, stop, ::isatty(STDERR_FILENO) != 0);
}
