#pragma once
// How a drive plays: from a frame to an end frame, with pause, resume and stop, and the position
// that has really been reached. ClockTransport follows a clock and makes no sound; the audio
// transport reads the disc and writes to a sound sink, and its position is what was heard.
#include "device/cd_drive.h"

class PlaybackTransport {
  public:
    virtual ~PlaybackTransport() = default;
    // The audio of the disc now in the drive; null when the drive is empty. Stops any play.
    virtual void Load(std::unique_ptr<DiscAudioSource> source) = 0;
    // Plays frames [from, to) and then stops by itself.
    virtual void Play(DiscFrame from, DiscFrame to) = 0;
    virtual void Pause() = 0;   // keeps the exact frame
    virtual void Resume() = 0;  // continues from it
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;  // false once `to` is reached: the play ends by itself
    virtual bool IsPaused() const = 0;
    // The frame being heard (while playing or paused) or where play stopped.
    virtual DiscFrame Position() const = 0;
};
