#pragma once
// plavona-rip: saves the disc in the drive as FLAC files with a CUE sheet and a log, from the
// command line.
//   plavona-rip [--folder DIR] [--level N]
// The texts are the disc's CD-Text ("Unknown Artist", ... where it has none); the folder and
// level default to PLAVONA.INI [Rip]. A progress line goes to a terminal. Exit status: 0 saved,
// 1 failed or stopped by `cancel` (with the reason on `err`), 2 wrong usage. A second rip of a
// disc whose rip into the same folder was stopped continues it (rip_resume.h).
#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal);
