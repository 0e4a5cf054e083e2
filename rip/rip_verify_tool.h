#pragma once
// plavona-rip verify PATH...: each PATH a CUE sheet, or a folder searched for sheets below it.
// Prints the path of each disc and its verdict lines (and a summary when it judged more than
// one), progress on `err` when it is a terminal. Exit status: 0 when every track of every disc
// is accurate, 1 otherwise (a damaged or missing file is named and its disc not verified), 2
// wrong usage. Writes nothing.
#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"

int RunVerifyTool(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                  const AccurateRipFetcher& fetch, const std::atomic<bool>& cancel, bool terminal);
