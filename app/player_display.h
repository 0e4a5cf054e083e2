#pragma once
// The panel's drawing operations that the timer and the commands call: each draws its own group
// of digits or lamps at once.
#include <cstdint>

#include "disc/track_times.h"

enum class LampPicture { First, Second };

class PlayerDisplay {
  public:
    virtual ~PlayerDisplay() = default;
    virtual void DrawTrackNumber(int16_t track) = 0;
    virtual void DrawElapsedTime(const DiscPosition& position) = 0;
    virtual void DrawTrackTime(const DiscPosition& position) = 0;
    virtual void DrawTrackCount() = 0;
    virtual void DrawDiscLength() = 0;
    virtual void DrawDiscRemaining(const DiscPosition& position) = 0;
    virtual void DrawStoppedTrack(int16_t track) = 0;
    virtual void DrawStatusLamps(LampPicture picture) = 0;
    // The turning disc: picture 0..3 of "DISK0".."DISK3".
    virtual void DrawDiskFrame(int frame) = 0;
};
