// The Tools menu's seek windows: the fast forward window, modeless, and the Segment Play dialog.
#include "app/player_seek_host.h"
#include "app/player_window.h"
#include "playback/segment_play.h"

void PlayerWindow::OpenSeekWindow() {
    if (!state_.deviceOpen || !state_.discInfoRead) {
        return;
    }
    if (fastForward_.IsOpen()) {
        fastForward_.FocusFastForward();
        return;
    }
    const int16_t track = state_.currentTrack;
    // The track indexes trackTable by track number and songTable from zero, so a track outside 1
    // to tracksOnDisc, or past kMaxTracks, opens nothing.
    if (track < 1 || track > state_.tracksOnDisc || track > kMaxTracks) {
        return;
    }
    fastForward_.OpenFastForward(state_.trackTable[static_cast<size_t>(track)],
                                 record_.songTable[static_cast<size_t>(track - 1)].songTitle);
    // Segment Play stays grayed while this window is open; StopCommand enables it again only when
    // the window is closed.
    menu_.GrayItem(kSegmentPlayItem);
}

void PlayerWindow::SegmentPlayCommand() {
    PlayerSeekHost host(state_, device_, record_);
    SegmentPlay(this, host).OpenSegmentPlay();
}
