#pragma once
// A disc as the online databases ask for it: its table of contents and the two ids computed from
// it.
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_time.h"
#include "disc/track_times.h"

struct LookupDisc {
    int firstTrack = 1;
    std::vector<DiscFrame> trackStarts;  // absolute, counting the lead-in; track firstTrack first
    DiscFrame leadOut = 0;
    std::string musicBrainzId;  // 28 characters
    std::string freedbId;       // 8 lowercase hex digits

    int TrackCount() const { return static_cast<int>(trackStarts.size()); }
    // Track `index` (0-based) in whole milliseconds, up to the next start or the lead-out.
    long long TrackMilliseconds(int index) const;
};

// The disc whose tracks 1..`tracks` stand in `table`; nothing when it is no table a disc can have.
std::optional<LookupDisc> LookupDiscOf(const TrackTable& table, int tracks);
