#pragma once
// plavona-rip: saves the disc in the drive as FLAC files with a CUE sheet and a log, from the
// command line.
//   plavona-rip [--folder DIR] [--level N] [--offline]
// The texts and tags are the release `lookup` finds (not asked with --offline), with the front
// cover `cover` fetches as [Rip] CoverArt= says, then the disc's CD-Text ("Unknown Artist", ...
// where neither has them); the folder and level default to PLAVONA.INI [Rip]. A progress line goes
// to a terminal. Exit status: 0 saved, 1 failed or stopped by `cancel` (with the reason on `err`),
// 2 wrong usage. A second rip of a disc whose rip into the same folder was stopped continues it
// (rip_resume.h).
#include <atomic>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_toc.h"
#include "disc/release_facts.h"
#include "rip/cover_art.h"

// Looks the disc up online; `note` says what was found, or why nothing was.
using RipReleaseLookup =
    std::function<std::optional<ReleaseFacts>(const DiscToc& toc, std::string& note)>;

// Fetches the front cover of the MusicBrainz release `releaseId`; `note` says why none came.
using RipCoverFetch =
    std::function<std::optional<CoverArt>(const std::string& releaseId, std::string& note)>;

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal, const RipReleaseLookup& lookup = {},
               const RipCoverFetch& cover = {});
