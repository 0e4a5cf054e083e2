#pragma once
// What the segment play dialog and the fast forward window ask of the player: its mode, the
// pending start of the next Play, the drive's position and the plays that move it, the disc's
// tracks and titles, and the marks they leave when they close.
#include <cstdint>
#include <optional>
#include <string>

#include "disc/track_times.h"
#include "playback/seek_times.h"

class SeekHost {
  public:
    virtual ~SeekHost() = default;

    virtual bool Playing() const = 0;
    virtual bool Paused() const = 0;
    virtual bool Stopped() const = 0;
    // Where the next Play starts instead of a track's start; nullopt when it starts at a track.
    virtual std::optional<DiscTime> PendingStart() const = 0;
    virtual void SetPendingStart(std::optional<DiscTime> start) = 0;
    // While paused: where Resume goes on.
    virtual void SetPausePosition(const DiscTime& time) = 0;

    virtual DiscPosition DrivePosition() = 0;
    // Moves the drive while it plays; nothing otherwise.
    virtual void PlayFromIfPlaying(const DiscTime& time) = 0;
    // Plays from one time to the other and stops there; the drive reports its own failures.
    virtual void PlayRange(const DiscTime& from, const DiscTime& to) = 0;

    // A disc is in the drive and its table has been read.
    virtual bool DiscLoaded() const = 0;
    virtual int16_t TracksOnDisc() const = 0;
    virtual const TrackTable& Tracks() const = 0;
    virtual int16_t CurrentTrack() const = 0;
    // The track the next Play starts.
    virtual int16_t NextTrack() const = 0;
    // The song title of `track` in the disc's record, Windows-1252; empty when it has none.
    virtual std::string SongTitle(int16_t track) const = 0;

    // The segment play dialog has gone: the next Play starts at track 1.
    virtual void SegmentPlayClosed() = 0;
    // The fast forward window has gone: Segment Play comes back once the drive stops.
    virtual void FastForwardClosed() = 0;
};
