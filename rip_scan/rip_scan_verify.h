#pragma once
// The scanned rips judged against the AccurateRip database by the rip verification
// (rip/rip_verify.h), each disc's verdict kept in its facts (rip_verdict.h). Only the rip a disc
// keeps is judged: a second copy of the same disc is passed over.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"
#include "rip/rip_verify.h"
#include "rip_scan/library_scan.h"

// A sheet is checked as it is; a folder of per-track files through a sheet over its files
// (TrackFilesSheet), written for the check beside the system's other temporary files and removed.
RipCheck CheckRipOnDisk(const std::filesystem::path& rip, const AccurateRipFetcher& fetch,
                        const std::atomic<bool>& cancel);

struct RipJudged {
    std::filesystem::path rip;
    bool kept = false;    // a verdict was kept with the disc
    std::string verdict;  // the kept verdict (DiscVerdictText)
    std::string problem;  // not verified: why (the files cannot be read, the database not asked)
};

// Judges the rip of each disc of `discs` that keeps it, and keeps the verdict with the disc. A
// disc whose rip cannot be read through, or for which the database could not be asked or gave a
// file that cannot be read, keeps the verdict it had. `progress` is told after each rip.
std::vector<RipJudged> VerifyScannedRips(const std::vector<ScannedDisc>& discs,
                                         const AccurateRipFetcher& fetch,
                                         const std::atomic<bool>& cancel,
                                         const ScanProgress& progress);
