#pragma once
// The programming dialog's running times (remaining and programmed): whole minutes and seconds,
// moved by one track's length at a time with that length rounded to whole seconds.
#include <string>

#include "disc/track_times.h"
#include "library/disc_record.h"

struct ProgramTime {
    int minutes = 0;
    int seconds = 0;

    // Adds minutes and seconds (carrying at 60), then one second more when the frames pass half
    // a second.
    void AddLength(const TrackTimes& track);
    // The mirror image, borrowing a minute whenever the seconds fall below 0.
    void SubtractLength(const TrackTimes& track);
    // "MM:SS", each two digits.
    std::string Text() const;

    bool operator==(const ProgramTime&) const = default;
};

// Tracks 1..trackCount of `songs` added up, frames carried into seconds.
ProgramTime DiscTotal(int trackCount, const SongTable& songs);
