/*
 * Works out the panel's minute:second figures from the track table using a subtraction with a
 * single borrow. Any track number outside 1..kMaxTracks gives 0:00 instead of reading the table.
 */
#include "app/panel_times.h"

#include "device/cd_audio.h"

#include <algorithm>

namespace {

bool InTable(int track) {
    return track >= 1 && track <= kMaxTracks;
}

}  // namespace

MinSec SubtractMinSec(MinSec a, MinSec b) {
    MinSec result{a.minutes - b.minutes, a.seconds - b.seconds};
    // For example, 3:05 - 1:20 first gives 2:-15, which the borrow turns into 1:45.
    if (result.seconds < 0) {
        result.seconds += 60;
        result.minutes -= 1;
    }
    return result;
}

MinSec TrackEndMinSec(const TrackTable& table, int track) {
    if (!InTable(track)) {
        return {};
    }
    int16_t minutes = 0, seconds = 0, frames = 0;
    TrackEnd(table, static_cast<int16_t>(track), minutes, seconds, frames);
    return {minutes, seconds};
}

MinSec DiscLength(const TrackTable& table, int tracksOnDisc) {
    // The last track is capped at kMaxTracks so the table is never read past its end.
    const int last = std::min(tracksOnDisc, kMaxTracks);
    if (last <= 0) {
        return {};
    }
    // Only track 1's start seconds are subtracted, not its minutes. For example, if the last track
    // ends at 45:30 and track 1 starts at 0:02, the result is 45:28.
    return SubtractMinSec(TrackEndMinSec(table, last), {0, table[1].startSec});
}

MinSec TrackTimeShown(const CdAudioState& state, const DiscPosition& position) {
    if (!InTable(position.track)) {
        return {};
    }
    // The position is measured on the whole disc, so the time left is the track's end minus that
    // position.
    if (state.playing || state.paused) {
        return SubtractMinSec(TrackEndMinSec(state.trackTable, position.track),
                              {position.minutes, position.seconds});
    }
    if (state.stopped) {
        const TrackTimes& t = state.trackTable[position.track];
        return {t.lengthMin, t.lengthSec};
    }
    return {};
}

MinSec DiscRemaining(const CdAudioState& state, const DiscPosition& position) {
    return SubtractMinSec(DiscLength(state.trackTable, state.tracksOnDisc),
                          {position.minutes, position.seconds});
}

DiscPosition StoppedTrackPosition(const TrackTable& table, int track) {
    DiscPosition p;
    p.track = static_cast<int16_t>(track);
    // Track 1 keeps 0:00; any other track in the table takes its start time.
    if (track != 1 && InTable(track)) {
        p.minutes = table[track].startMin;
        p.seconds = table[track].startSec;
    }
    return p;
}
