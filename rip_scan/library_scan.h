#pragma once
// Rips put into the open library. A disc the library does not know is added with the rip's texts;
// a disc it knows keeps every text it has, and only its empty fields are filled, so that what a
// person typed is never overwritten and a second scan changes nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rip_scan/rip_places.h"

class RipLocations;

enum class ScannedAs { Added, Known };

struct ScannedDisc {
    std::filesystem::path rip;  // the sheet, or the folder
    std::string identityKey;    // under which the library holds the disc
    ScannedAs as = ScannedAs::Added;
    bool filled = false;  // a known disc whose empty fields were filled
};

struct UnreadRip {
    std::filesystem::path rip;
    std::string reason;
};

struct ScanReport {
    std::vector<ScannedDisc> discs;
    std::vector<UnreadRip> unread;  // rips not read as discs, and discs the library refused
    int added = 0, known = 0;
    int32_t stoppedBy = 0;  // the store's code when a failure ended the scan
};

// Called after each rip: how many are done of how many.
using ScanProgress = std::function<void(size_t done, size_t total)>;

// Reads each place and stores its disc; `locations` (may be null) is told where each disc's rip
// is. The library must be open for writing.
ScanReport ScanRipsIntoLibrary(const std::vector<RipPlace>& places, RipLocations* locations,
                               const ScanProgress& progress);
