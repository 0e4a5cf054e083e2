/*
 * Builds a LookupDisc from the track table and measures its tracks in frames turned into
 * milliseconds.
 */
#include "lookup/lookup_disc.h"

#include <algorithm>

#include "disc/disc_ids.h"

long long LookupDisc::TrackMilliseconds(int index) const {
    if (index < 0 || index >= TrackCount()) {
        return 0;
    }
    const size_t k = static_cast<size_t>(index);
    // The last track runs up to the lead-out. With 75 frames a second, 150 frames give 2000 ms,
    // and the integer division drops any part of a millisecond.
    const DiscFrame end = k + 1 < trackStarts.size() ? trackStarts[k + 1] : leadOut;
    return static_cast<long long>(end - trackStarts[k]) * 1000 / kFramesPerSecond;
}

std::optional<LookupDisc> LookupDiscOf(const TrackTable& table, int tracks) {
    if (tracks < 1 || tracks > kMaxTracks) {
        return std::nullopt;
    }
    LookupDisc disc;
    for (int k = 1; k <= tracks; ++k) {
        const TrackTimes& t = table[static_cast<size_t>(k)];
        // The table is read from index 1, one entry per track.
        disc.trackStarts.push_back(MsfToFrame(t.startMin, t.startSec, t.startFrame));
    }
    const TrackTimes& last = table[static_cast<size_t>(tracks)];
    // The lead-out is the last track's start plus its length.
    disc.leadOut =
        disc.trackStarts.back() + MsfToFrame(last.lengthMin, last.lengthSec, last.lengthFrame);
    const std::optional<DiscIds> ids = ComputeDiscIds(1, tracks, disc.trackStarts, disc.leadOut);
    // A table for which ComputeDiscIds yields no ids gives no disc.
    if (!ids) {
        return std::nullopt;
    }
    disc.musicBrainzId = ids->musicBrainz;
    disc.freedbId = ids->freedb;
    return disc;
}
