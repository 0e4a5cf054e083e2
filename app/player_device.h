#pragma once
// The CD audio operations the player window uses, over its own PlayerState. The program forwards
// them to the CD audio layer; keeping them behind one interface lets the window's scenarios run
// against any drive.
#include <cstdint>

#include <string>

#include "disc/disc_toc.h"
#include "disc/track_times.h"

class PlayerDevice {
  public:
    virtual ~PlayerDevice() = default;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void SetTimeFormatMsf() = 0;
    virtual bool QueryMediaPresent() = 0;
    virtual void QueryMode() = 0;
    virtual int16_t QueryTrackCount() = 0;
    virtual int16_t QueryCurrentTrack() = 0;
    virtual void QueryPosition(DiscPosition& position) = 0;
    virtual void ReadTrackStarts() = 0;
    virtual void ReadTrackLengths() = 0;
    // False, with the device's own message, for a track the disc in the drive does not have.
    virtual bool TrackOnDisc(int16_t track) = 0;
    virtual bool PlayTrack(int16_t track) = 0;
    virtual bool PlayFrom(int16_t minutes, int16_t seconds, int16_t frames) = 0;
    virtual bool PlayFromIfPlaying(int16_t minutes, int16_t seconds, int16_t frames) = 0;
    // Plays from the first time to the second and stops there.
    virtual bool PlayRange(int16_t minutes1, int16_t seconds1, int16_t frames1, int16_t minutes2,
                           int16_t seconds2, int16_t frames2) = 0;
    virtual void Stop() = 0;
    virtual void PauseOrResume() = 0;
    virtual void OpenDoor() = 0;
    // Where track `track` ends on the disc (0:00 for track 0).
    virtual DiscPosition TrackEnd(int16_t track) = 0;
    // The disc's CD-Text (UTF-8, empty where it has none) and its MusicBrainz id; never a message.
    virtual CdText ReadDiscText() = 0;
    virtual std::string QueryDiscIdentity() = 0;
};
