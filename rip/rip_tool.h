#pragma once
// plavona-rip: saves the disc in the drive as FLAC files with a CUE sheet and a log, from the
// command line.
//   plavona-rip [--folder DIR] [--level N]
//   plavona-rip --find-offset [--store]   the drive's read offset, found with a disc the
//                                         AccurateRip database knows ("Read offset: +N");
//                                         --store keeps it as [Rip] ReadOffset=
//   plavona-rip verify PATH...   (rip/rip_verify_tool.h)
// The texts are the disc's CD-Text ("Unknown Artist", ... where it has none); the folder and
// level default to PLAVONA.INI [Rip]. A progress line goes to a terminal. Exit status: 0 saved,
// 1 failed or cancelled (with the reason on `err`), or a track read differently from what the
// AccurateRip database holds (the verdict lines follow the files on `out`; a disc the database
// does not know is no failure), 2 wrong usage.
#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"

// Makes the fetcher of AccurateRip files from the database's address ([Rip] AccurateRip=).
using AccurateRipFetcherMaker = std::function<AccurateRipFetcher(const std::string& address)>;

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal,
               const AccurateRipFetcherMaker& makeFetcher = nullptr);
