#include "library/library_statistics.h"

#include <algorithm>
#include <cmath>

#include "library/library_text.h"
#include "library/track_sums.h"

std::string MinutesAsTimeText(double minutes) {
    if (!(minutes > 0.0)) {
        return "00:00";
    }
    // The small allowance keeps 3 + 20/60 minutes from showing as 3:19 through rounding of the
    // binary fraction; the seconds are otherwise truncated.
    const double totalSeconds = std::floor(minutes * 60.0 + 1e-6);
    const double wholeMinutes = std::floor(totalSeconds / 60.0);
    const double seconds = totalSeconds - wholeMinutes * 60.0;
    const long clampedMinutes = static_cast<long>(std::min(wholeMinutes, 1e9));
    return TwoDigits(clampedMinutes) + ":" + TwoDigits(static_cast<long>(seconds));
}

void LibraryStatisticsBuilder::Add(const DiscRecord& record) {
    const int songs = std::min<int>(record.songCount, kMaxTracks);
    totals_.totalSongs += songs;
    totals_.totalCost += record.cost;

    const MinSec length = SumTrackLengths(songs, record.songTable);
    const double discMinutes = length.minutes + length.seconds / 60.0;
    totalMinutesAsReal_ += discMinutes;
    int32_t seconds = totals_.totalSeconds + length.seconds;
    int64_t minutes = int64_t{totals_.totalMinutes} + length.minutes + seconds / 60;
    seconds %= 60;
    totals_.totalHours += static_cast<double>(minutes / 60);
    totals_.totalMinutes = static_cast<int16_t>(minutes % 60);
    totals_.totalSeconds = static_cast<int16_t>(seconds);

    // "Nothing measured yet" is a flag rather than a zero extreme, so that a song or disc of
    // length 0 is measured like any other.
    for (int k = 0; k < songs; ++k) {
        const TrackTimes& times = record.songTable[k].times;
        const double songMinutes = times.lengthMin + times.lengthSec / 60.0;
        if (!haveSong_) {
            haveSong_ = true;
            shortestSong_ = longestSong_ = songMinutes;
        } else {
            longestSong_ = std::max(longestSong_, songMinutes);
            shortestSong_ = std::min(shortestSong_, songMinutes);
        }
    }
    if (!haveDisc_) {
        haveDisc_ = true;
        shortestDisc_ = longestDisc_ = discMinutes;
    } else {
        longestDisc_ = std::max(longestDisc_, discMinutes);
        shortestDisc_ = std::min(shortestDisc_, discMinutes);
    }
}

LibraryStatistics LibraryStatisticsBuilder::Finish(int32_t totalDiscs) const {
    LibraryStatistics statistics = totals_;
    statistics.totalDiscs = totalDiscs;
    // An empty library, or discs without songs, have no averages: they stay "00:00".
    statistics.averageDiscLength =
        MinutesAsTimeText(totalDiscs > 0 ? totalMinutesAsReal_ / totalDiscs : 0.0);
    statistics.averageSongLength =
        MinutesAsTimeText(totals_.totalSongs > 0 ? totalMinutesAsReal_ / totals_.totalSongs : 0.0);
    statistics.shortestDisc = MinutesAsTimeText(shortestDisc_);
    statistics.longestDisc = MinutesAsTimeText(longestDisc_);
    statistics.shortestSong = MinutesAsTimeText(shortestSong_);
    statistics.longestSong = MinutesAsTimeText(longestSong_);
    return statistics;
}
