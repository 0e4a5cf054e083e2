#pragma once
// Turns a drive's raw table of contents into the one the MCI layer reports: absolute frames that
// count the lead-in, and each track's length up to the next track (or the lead-out). A table that
// no real disc could have (numbers that skip, starts that do not rise, a lead-out past 99:59:74)
// is refused rather than passed on, so that nothing above it computes with nonsense.
#include <optional>

#include "device/cd_drive.h"
#include "device/cdrom/cdrom_port.h"
#include "disc/disc_time.h"

std::optional<DiscToc> BuildDiscToc(const RawToc& raw);
