#pragma once
// The fields of the player's state that the CD audio layer reads and writes. The player's own
// state record (app/player_state.h) extends this one, so the layer works on the one state there
// is without knowing about windows.
#include <cstdint>

#include "disc/track_times.h"

struct CdAudioState {
    uint16_t deviceId = 0;
    bool deviceOpen = false;
    bool playing = false;
    bool stopped = true;
    bool paused = false;
    int16_t currentTrack = 0;
    int16_t tracksOnDisc = 0;
    TrackTable trackTable{};
    DiscPosition pausePosition{};
};
