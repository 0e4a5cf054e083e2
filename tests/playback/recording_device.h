/*
 * A PlayerDevice whose reported place is whatever the test writes into `position`, and which keeps
 * a text log, in `plays`, of each PlayFromIfPlaying and PlayRange call. All other requests do
 * nothing or give a fixed answer: media is present, the track count is 0, any track is on the
 * disc, and plays succeed. Tests compare `plays` against literal strings built by Msf.
 */
#pragma once
// A drive that is wherever the test puts it and writes down each play request the seek windows
// make; nothing else is asked of it.
#include <string>
#include <vector>

#include "app/player_device.h"

class RecordingDevice : public PlayerDevice {
  public:
    void Open() override {}
    void Close() override {}
    void SetTimeFormatMsf() override {}
    bool QueryMediaPresent() override { return true; }
    void QueryMode() override {}
    int16_t QueryTrackCount() override { return 0; }
    int16_t QueryCurrentTrack() override { return position.track; }
    void QueryPosition(DiscPosition& out) override { out = position; }
    void ReadTrackStarts() override {}
    void ReadTrackLengths() override {}
    bool TrackOnDisc(int16_t /*track*/) override { return true; }
    bool PlayTrack(int16_t /*track*/) override { return true; }
    bool PlayFrom(int16_t /*m*/, int16_t /*s*/, int16_t /*f*/) override { return true; }
    // Logs "from m:s:f" and reports success, so each jump asked for while playing shows up as one
    // entry.
    bool PlayFromIfPlaying(int16_t m, int16_t s, int16_t f) override {
        plays.push_back("from " + Msf(m, s, f));
        return true;
    }
    // Both ends go into one entry, for example "range 2:12:0 2:32:0".
    bool PlayRange(int16_t m1, int16_t s1, int16_t f1, int16_t m2, int16_t s2,
                   int16_t f2) override {
        plays.push_back("range " + Msf(m1, s1, f1) + " " + Msf(m2, s2, f2));
        return true;
    }
    void Stop() override {}
    void PauseOrResume() override {}
    void OpenDoor() override {}
    DiscPosition TrackEnd(int16_t /*track*/) override { return {}; }
    CdText ReadDiscText() override { return {}; }
    std::string QueryDiscIdentity() override { return {}; }

    // Nothing is zero-padded, so (2, 12, 0) gives "2:12:0", and expected strings in tests must
    // match that form.
    static std::string Msf(int m, int s, int f) {
        return std::to_string(m) + ":" + std::to_string(s) + ":" + std::to_string(f);
    }

    // QueryPosition copies this whole value out, and QueryCurrentTrack answers with its track.
    DiscPosition position{};
    std::vector<std::string> plays;
};
