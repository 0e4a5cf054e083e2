#pragma once
// The identifiers by which other programs and online databases know a disc: the MusicBrainz disc
// id and the freedb (CDDB) id, both worked out from the table of contents alone by libdiscid.
#include <optional>
#include <string>
#include <vector>

#include "device/cd_drive.h"

struct DiscIds {
    std::string musicBrainz;  // 28 characters of MusicBrainz's base64 alphabet
    std::string freedb;       // 8 lowercase hex digits
};

// From the first and last track numbers, each track's start (absolute, counting the lead-in)
// and the lead-out. Nothing when the table is not one a disc can have (no tracks, a number
// outside 1..99, starts that do not rise, a lead-out before the last start).
std::optional<DiscIds> ComputeDiscIds(int firstTrack, int lastTrack,
                                      const std::vector<DiscFrame>& trackStarts, DiscFrame leadOut);
std::optional<DiscIds> ComputeDiscIds(const DiscToc& toc);
