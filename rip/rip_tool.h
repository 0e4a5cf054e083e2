#pragma once
// plavona-rip: saves the disc in the drive as FLAC (or Opus) files with a CUE sheet and a log,
// from the command line.
//   plavona-rip [--folder DIR] [--format flac|opus] [--level N] [--offline]
//   plavona-rip --find-offset [--store]   the drive's read offset, found with a disc the
//                                         AccurateRip database knows ("Read offset: +N");
//                                         --store keeps it as [Rip] ReadOffset=
//   plavona-rip verify PATH...   (rip/rip_verify_tool.h)
// The texts are those typed for the disc in the library (`library`), then the release `lookup`
// finds (not asked with --offline), which also gives the other tags, with the front cover `cover`
// fetches as [Rip] CoverArt= says, then the disc's CD-Text ("Unknown Artist", ... where none has
// them); the folder, format and level default to PLAVONA.INI [Rip]. A progress
// line goes to a terminal. Exit status: 0 saved, 1 failed or stopped by `cancel` (with the reason
// on `err`), or a track read differently from what the AccurateRip database holds (the verdict
// lines follow the files on `out`; a disc the database does not know is no failure), 2 wrong usage.
// A second rip of a disc whose rip into the same folder was stopped continues it (rip_resume.h).
#include <atomic>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_toc.h"
#include "disc/release_facts.h"
#include "rip/accuraterip_database.h"
#include "rip/cover_art.h"
#include "rip/rip_plan.h"

// Makes the fetcher of AccurateRip files from the database's address ([Rip] AccurateRip=).
using AccurateRipFetcherMaker = std::function<AccurateRipFetcher(const std::string& address)>;

// Looks the disc up online; `note` says what was found, or why nothing was.
using RipReleaseLookup =
    std::function<std::optional<ReleaseFacts>(const DiscToc& toc, std::string& note)>;

// Fetches the front cover of the MusicBrainz release `releaseId`; `note` says why none came.
using RipCoverFetch =
    std::function<std::optional<CoverArt>(const std::string& releaseId, std::string& note)>;

// The texts typed for the disc in the library, when it holds the disc; `note` says why none could
// be read.
using RipLibraryTexts =
    std::function<std::optional<RipTexts>(const DiscToc& toc, std::string& note)>;

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal,
               const AccurateRipFetcherMaker& makeFetcher = nullptr,
               const RipReleaseLookup& lookup = {}, const RipCoverFetch& cover = {},
               const RipLibraryTexts& library = {});
