#pragma once
// The arithmetic shared by the segment play dialog and the fast forward window: points inside a
// track as absolute disc times, their places on a scroll bar that stands for the track, and the
// "mm:ss" texts beside the bars.
#include <cstdint>
#include <string>

#include "disc/track_times.h"

// An absolute disc time: minutes, seconds, frames.
struct DiscTime {
    int16_t minutes = 0, seconds = 0, frames = 0;
    bool operator==(const DiscTime&) const = default;
};

// Minutes and seconds, each at least two digits, joined by ":" and cut to five characters
// ("00:00", "-1:59").
std::string SeekTimeText(int minutes, int seconds);

// Where `track` starts and ends.
DiscTime TrackStartTime(const TrackTimes& track);
DiscTime TrackEndTime(const TrackTimes& track);
// The track's length in whole seconds: the bars' range is 0 to this.
int TrackLengthSeconds(const TrackTimes& track);
// The track's length as "mm:ss".
std::string TrackLengthText(const TrackTimes& track);

// A point's place on the bar: its whole seconds (a frame past half a second counts as one more)
// less the track start's.
int BarValue(const DiscTime& point, const TrackTimes& track);
// The point at bar place `value`: whole seconds from the track's rounded start, frame 0.
DiscTime PointAtBarValue(int value, const TrackTimes& track);

// The point's offset into the track as "mm:ss"; a point before the track reads as a negative
// minute ("-1:59").
std::string OffsetText(const DiscTime& point, const TrackTimes& track);

// Moves a point by `seconds` (-10..10), carrying into the minutes; the minutes never go below 0.
// The step does not look at the track's limits.
DiscTime StepPoint(DiscTime point, int seconds);

// Earlier or later by minutes, then seconds (frames do not count).
bool EarlierInSeconds(const DiscTime& a, const DiscTime& b);
