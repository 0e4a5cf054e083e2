/*
 * Converts between absolute disc times, whole-second bar places and "mm:ss" texts for one track.
 * BarValue and PointAtBarValue both measure from the track's start rounded to whole seconds, and a
 * point set from the bar has frame 0.
 */
#include "playback/seek_times.h"

#include "device/cd_audio.h"
#include "library/track_sums.h"

namespace {

int WholeSeconds(const DiscTime& point) {
    return RoundedSeconds(0, point.minutes, point.seconds, point.frames);
}

}  // namespace

std::string SeekTimeText(int minutes, int seconds) {
    const auto twoDigits = [](int n) {
        std::string text = std::to_string(n);
        return text.size() == 1 ? "0" + text : text;
    };
    std::string text = twoDigits(minutes) + ":" + twoDigits(seconds);
    if (text.size() > 5) {
        text.resize(5);
    }
    return text;
}

DiscTime TrackStartTime(const TrackTimes& track) {
    return {track.startMin, track.startSec, track.startFrame};
}

DiscTime TrackEndTime(const TrackTimes& track) {
    // The track goes into slot 1 of an otherwise zero table so that TrackEnd, which takes a table
    // and a track number, can be asked for track 1.
    TrackTable table{};
    table[1] = track;
    DiscTime end;
    TrackEnd(table, 1, end.minutes, end.seconds, end.frames);
    return end;
}

int TrackLengthSeconds(const TrackTimes& track) {
    return RoundedSeconds(0, track.lengthMin, track.lengthSec, track.lengthFrame);
}

std::string TrackLengthText(const TrackTimes& track) {
    return SeekTimeText(track.lengthMin, track.lengthSec);
}

int BarValue(const DiscTime& point, const TrackTimes& track) {
    return WholeSeconds(point) - WholeSeconds(TrackStartTime(track));
}

DiscTime PointAtBarValue(int value, const TrackTimes& track) {
    const int total = WholeSeconds(TrackStartTime(track)) + value;
    // Example: a track starting at 3:05 and value 70 give 255 seconds, that is 4:15 frame 0.
    return {static_cast<int16_t>(total / 60), static_cast<int16_t>(total % 60), 0};
}

std::string OffsetText(const DiscTime& point, const TrackTimes& track) {
    int minutes = point.minutes - track.startMin;
    int seconds = point.seconds - track.startSec;
    // Frames are ignored: a point at 3:04 in a track starting at 3:05 gives 0 minutes and -1
    // second, borrowed to "-1:59".
    if (seconds < 0) {
        seconds += 60;
        minutes -= 1;
    }
    return SeekTimeText(minutes, seconds);
}

DiscTime StepPoint(DiscTime point, int seconds) {
    int s = point.seconds + seconds;
    int m = point.minutes;
    // Steps within -60..60 need one carry at most; the frames pass through unchanged.
    if (s >= 60) {
        s -= 60;
        m += 1;
    } else if (s < 0) {
        s += 60;
        m = m > 0 ? m - 1 : 0;
    }
    point.minutes = static_cast<int16_t>(m);
    point.seconds = static_cast<int16_t>(s);
    return point;
}

bool EarlierInSeconds(const DiscTime& a, const DiscTime& b) {
    return a.minutes < b.minutes || (a.minutes == b.minutes && a.seconds < b.seconds);
}
