#pragma once
// plavona-library: the disc library from the command line, for scripts, backups and checks.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"

// Exit codes, for scripts.
constexpr int kToolOk = 0;
constexpr int kToolFailed = 1;  // faults found, or the command could not be carried out
constexpr int kToolUsage = 2;

// Makes the fetcher of AccurateRip files from the database's address ([Rip] AccurateRip=).
using AccurateRipFetcherMaker = std::function<AccurateRipFetcher(const std::string& address)>;

// Runs one command line (without the program name); writes results to `out`, problems to `err`.
// `makeFetcher` serves scan --verify; without it the database is not asked.
int RunLibraryTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const AccurateRipFetcherMaker& makeFetcher = {});
