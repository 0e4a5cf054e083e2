/*
 * Keeps the programming dialog's running times in whole minutes and seconds, moved by one track's
 * length at a time.
 */
#include "playback/program_time.h"

#include "library/library_text.h"
#include "library/track_sums.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kHalfSecondFrames = 37;

}  // namespace

void ProgramTime::AddLength(const TrackTimes& track) {
    minutes += track.lengthMin;
    seconds += track.lengthSec;
    // Example: 3:50 plus a track of 2:15 and 40 frames gives 5:65, carried to 6:05, then 6:06
    // since 40 frames pass 37.
    if (seconds >= kSecondsPerMinute) {
        ++minutes;
        seconds -= kSecondsPerMinute;
    }
    if (track.lengthFrame > kHalfSecondFrames) {
        ++seconds;
        if (seconds >= kSecondsPerMinute) {
            ++minutes;
            seconds -= kSecondsPerMinute;
        }
    }
}

void ProgramTime::SubtractLength(const TrackTimes& track) {
    minutes -= track.lengthMin;
    seconds -= track.lengthSec;
    // Subtracting that same track from 6:06 gives 4:-9, borrowed to 3:51, then 3:50, undoing the
    // addition.
    if (seconds < 0) {
        seconds += kSecondsPerMinute;
        --minutes;
    }
    if (track.lengthFrame > kHalfSecondFrames) {
        --seconds;
        if (seconds < 0) {
            seconds += kSecondsPerMinute;
            --minutes;
        }
    }
}

std::string ProgramTime::Text() const {
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

ProgramTime DiscTotal(int trackCount, const SongTable& songs) {
    const MinSec sum = SumTrackLengths(trackCount, songs);
    return {sum.minutes, sum.seconds};
}
