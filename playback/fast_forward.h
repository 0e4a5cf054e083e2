#pragma once
// What the player asks of the fast forward window, the modeless window that moves the start of
// the next Play within the disc.
#include <string>

#include "disc/track_times.h"

class FastForward {
  public:
    virtual ~FastForward() = default;

    virtual bool IsOpen() const = 0;
    // Opens the window on one track: its start and length, and its song title (empty when the
    // disc is not described).
    virtual void OpenFastForward(const TrackTimes& track, const std::string& songTitle) = 0;
    virtual void FocusFastForward() = 0;
    // The track changed under the window: its marks start again from the new track.
    virtual void ResetFastForward() = 0;
    // While playing, the window follows the drive's position.
    virtual void FastForwardFollow(const DiscPosition& position) = 0;
    virtual bool FastForwardTrackMarked() const = 0;
    virtual void SetSeekTrack() = 0;
    virtual void CloseFastForward() = 0;
};
