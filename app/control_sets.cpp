// The four sets of buttons and Control items the player switches between.
#include "app/player_window.h"

namespace {

// Takes (id, on) pairs so that each control set lists every button with its wanted state in one
// place.
void SetButtons(TransportButtons& buttons, std::initializer_list<std::pair<int, bool>> states) {
    for (const auto& [id, on] : states) {
        if (on) {
            buttons.Enable(id);
        } else {
            buttons.Disable(id);
        }
    }
}

}  // namespace

// While playing, Play and Eject are off and the other four buttons are on. The Control menu
// matches them, with Resume grayed as well.
void PlayerWindow::ShowPlayingControls() {
    SetButtons(*buttons_, {{kPlayButton, false},
                           {kStopButton, true},
                           {kPauseButton, true},
                           {kSkipBackButton, true},
                           {kSkipForwardButton, true},
                           {kEjectButton, false}});
    for (int id : {kStopItem, kPauseItem, kSkipPrevItem, kSkipNextItem}) {
        menu_.EnableItem(id);
    }
    for (int id : {kPlayItem, kResumeItem, kEjectItem}) {
        menu_.GrayItem(id);
    }
}

// While stopped, Play, both skips and Eject are on, and Stop and Pause are off. Resume is grayed
// here too.
void PlayerWindow::ShowStoppedControls() {
    SetButtons(*buttons_, {{kPlayButton, true},
                           {kStopButton, false},
                           {kPauseButton, false},
                           {kSkipBackButton, true},
                           {kSkipForwardButton, true},
                           {kEjectButton, true}});
    for (int id : {kPlayItem, kSkipPrevItem, kSkipNextItem, kEjectItem}) {
        menu_.EnableItem(id);
    }
    for (int id : {kStopItem, kPauseItem, kResumeItem}) {
        menu_.GrayItem(id);
    }
}

void PlayerWindow::DisableAllControls() {
    // Relies on the button ids running without gaps from kPlayButton to kEjectButton. Menu items
    // are left alone; GrayPlayItems handles those.
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        buttons_->Disable(id);
    }
}

void PlayerWindow::GrayPlayItems() {
    // Likewise relies on the item ids from kPlayItem to kEjectItem forming one unbroken run.
    for (int id = kPlayItem; id <= kEjectItem; ++id) {
        menu_.GrayItem(id);
    }
}

// The song list's highlight follows `currentTrack` after a command moved it.
void PlayerWindow::FollowSongList() {
    if (!songs_.Exists()) {
        return;
    }
    // shownTrack is the track the list last followed, so a changed currentTrack moves the
    // highlight once. shownTrack is updated even when FollowTrack declines to move anything. With
    // no change, only an open seek window is refreshed.
    if (state_.currentTrack != state_.shownTrack) {
        FollowTrack(state_.shownTrack, state_.currentTrack);
        state_.shownTrack = state_.currentTrack;
    } else if (fastForward_.IsOpen()) {
        fastForward_.SetSeekTrack();
    }
}

void PlayerWindow::FollowTrack(int16_t oldTrack, int16_t newTrack) {
    // Track 0 means there is no track. Nothing moves while either track is 0 or rowToShow is set,
    // and the seek window is not refreshed either.
    if (oldTrack == 0 || newTrack == 0 || state_.rowToShow != 0) {
        return;
    }
    if (songs_.Exists()) {
        songs_.FollowTrack(oldTrack, newTrack);
        songs_.KeepInView(newTrack, 0);
    }
    if (fastForward_.IsOpen()) {
        fastForward_.SetSeekTrack();
    }
}
