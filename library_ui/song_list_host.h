#pragma once
// What the song list asks of the player: the disc's tracks, the track playing, and the two marks
// that the player acts on at its next tick (a track picked, a row being edited).
#include <cstdint>

#include "disc/track_times.h"
#include "library_ui/window_host.h"

class SongListHost : public WindowHost {
  public:
    virtual int16_t TracksOnDisc() const = 0;
    virtual const TrackTable& Tracks() const = 0;
    // The track whose row is highlighted.
    virtual int16_t CurrentTrack() const = 0;
    // Track button `track` was clicked: play starts at that track.
    virtual void PlayChosenTrack(int16_t track) = 0;
    // The row being edited, to be scrolled into view; 0 = none.
    virtual void SetRowToShow(int16_t row) = 0;
};
