/*
 * Adds song lengths into minutes and seconds, carrying seconds and frames as it goes, and turns
 * one minutes, seconds and frames length into whole seconds rounded at the half second.
 */
#include "library/track_sums.h"

#include <algorithm>

MinSec SumTrackLengths(int songCount, const SongTable& songTable) {
    constexpr int kSecondsPerMinute = 60;
    MinSec sum;
    int32_t frames = 0;
    // A count below zero sums nothing, and one above kMaxTracks stops at the table's end.
    const int songs = std::clamp(songCount, 0, kMaxTracks);
    for (int k = 0; k < songs; ++k) {
        const TrackTimes& times = songTable[k].times;
        sum.minutes += times.lengthMin;
        sum.seconds += times.lengthSec;
        if (sum.seconds >= kSecondsPerMinute) {
            sum.minutes += 1;
            sum.seconds -= kSecondsPerMinute;
        }
        frames += times.lengthFrame;
        if (frames >= kFramesPerSecond) {
            frames -= kFramesPerSecond;
            sum.seconds += 1;
            // Carry at once, so that a sum is never shown as 3:60.
            if (sum.seconds == kSecondsPerMinute) {
                sum.minutes += 1;
                sum.seconds = 0;
            }
        }
    }
    return sum;
}

int32_t RoundedSeconds(int /*track*/, int minutes, int seconds, int frames) {
    constexpr int kHalfSecondFrames = 37;
    // For example, 3:20 with 38 frames gives 201, and with 37 frames it gives 200.
    return minutes * 60 + seconds + (frames > kHalfSecondFrames ? 1 : 0);
}
