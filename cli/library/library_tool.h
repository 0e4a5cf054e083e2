#pragma once
// plavona-library: the disc library from the command line, for scripts, backups and checks.
#include <iosfwd>
#include <string>
#include <vector>

// Exit codes, for scripts.
constexpr int kToolOk = 0;
constexpr int kToolFailed = 1;  // faults found, or the command could not be carried out
constexpr int kToolUsage = 2;

// Runs one command line (without the program name); writes results to `out`, problems to `err`.
int RunLibraryTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
