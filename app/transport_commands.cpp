// Play, Stop, Pause, the two skips and Eject: each changes the player's state at once; the next
// poll confirms what the drive really does. None of them does anything while the device is
// closed.
#include <algorithm>

#include "app/player_window.h"
#include "platform/cursors.h"

namespace {

// The track is clamped into 0 to kMaxTracks so any int indexes the table; that entry's start
// becomes the place a later Play starts from.
PendingStart StartOf(const PlayerState& state, int track) {
    const TrackTimes& times = state.trackTable[std::clamp(track, 0, kMaxTracks)];
    return {times.startMin, times.startSec, times.startFrame};
}

}  // namespace

void PlayerWindow::PlayCommand() {
    if (!state_.deviceOpen) {
        return;
    }
    int16_t track = state_.nextTrack;
    // In program mode position is one past the current entry: at position 2 the third entry's
    // track is checked, and position 3 is stored only after the track is accepted.
    const int position = state_.programMode ? program_.ProgramPosition() + 1 : 0;
    if (state_.programMode) {
        track = program_.ProgramTrack(position);
    }
    // Refused before the drive is asked, so the drive and the controls stay as they were.
    if (!state_.startPending && !device_.TrackOnDisc(track)) {
        return;
    }
    ShowPlayingControls();
    if (state_.programMode) {
        state_.nextTrack = track;
        program_.SetProgramPosition(position);
    }
    bool played = false;
    // A pending start, such as the one a stopped skip sets while fast forward is open, plays from
    // that exact time and is cleared after this one use.
    if (state_.startPending) {
        const PendingStart from = state_.pendingStart;
        played = device_.PlayFrom(from.minutes, from.seconds, from.frames);
        state_.ClearPendingStart();
    } else {
        played = device_.PlayTrack(state_.nextTrack);
    }
    // A play the drive refuses grays every control and play item instead of leaving them showing a
    // playing state.
    if (!played) {
        DisableAllControls();
        GrayPlayItems();
    }
    // nextTrack returns to 1 after each start, and the current track is read from the drive rather
    // than assumed.
    state_.nextTrack = 1;
    state_.currentTrack = device_.QueryCurrentTrack();
    FollowSongList();
    menu_.GrayItem(kSegmentPlayItem);
    display_.DrawTrackNumber(state_.currentTrack);
    state_.stopPanelShown = false;
    display_.DrawStatusLamps(LampPicture::First);
    state_.playStarted = true;
}

void PlayerWindow::StopCommand() {
    if (!state_.deviceOpen) {
        return;
    }
    // After a program has ended, the shown track is kept; otherwise it becomes the drive's track
    // before the drive stops.
    if (state_.programEnded) {
        state_.programEnded = false;
    } else {
        state_.shownTrack = device_.QueryCurrentTrack();
    }
    device_.Stop();
    buttons_->Disable(kStopButton);
    buttons_->Enable(kPlayButton);
    buttons_->Disable(kPauseButton);
    buttons_->Enable(kEjectButton);
    menu_.GrayItem(kStopItem);
    menu_.EnableItem(kPlayItem);
    menu_.GrayItem(kPauseItem);
    menu_.GrayItem(kResumeItem);
    menu_.EnableItem(kEjectItem);
    if (state_.diskRepeat) {
        // A Stop by hand ends disk repeat; track repeat stays.
        state_.diskRepeat = false;
        menu_.CheckItem(kDiskRepeatItem, false);
        menu_.EnableItem(kTrackRepeatItem);
    }
    state_.currentTrack = 1;
    FollowSongList();
    if (!fastForward_.IsOpen()) {
        menu_.EnableItem(kSegmentPlayItem);
    }
    menu_.GrayItem(kRestartTrackItem);
    if (state_.programMode) {
        LeaveProgramMode();
    }
    menu_.EnableItem(kProgramTracksItem);
    // The display is reset to track 1, with that track's end from the drive as its time and zeroed
    // elapsed and remaining times.
    const DiscPosition end = device_.TrackEnd(1);
    display_.DrawTrackNumber(1);
    display_.DrawElapsedTime({});
    display_.DrawDiscRemaining({});
    display_.DrawTrackTime({1, end.minutes, end.seconds, end.frames});
    display_.DrawStatusLamps(LampPicture::First);
    state_.ClearPendingStart();
}

void PlayerWindow::PauseCommand() {
    if (!state_.deviceOpen) {
        return;
    }
    device_.PauseOrResume();
    state_.ClearPendingStart();
    // Skip returns at once while paused, so the skip buttons are disabled to match.
    if (state_.paused) {
        buttons_->Disable(kSkipBackButton);
        buttons_->Disable(kSkipForwardButton);
        menu_.EnableItem(kResumeItem);
        menu_.GrayItem(kPauseItem);
    } else {
        buttons_->Enable(kSkipBackButton);
        buttons_->Enable(kSkipForwardButton);
        menu_.GrayItem(kResumeItem);
        menu_.EnableItem(kPauseItem);
    }
    display_.DrawStatusLamps(LampPicture::First);
}

void PlayerWindow::SkipForwardCommand() {
    Skip(+1);
}

void PlayerWindow::SkipBackCommand() {
    Skip(-1);
}

void PlayerWindow::Skip(int step) {
    if (!state_.deviceOpen || state_.paused) {
        return;
    }
    // wrap turns a step past either end into the other end: with 12 tracks, 12 + 1 gives 1 and 1 -
    // 1 gives 12.
    const int16_t count = device_.QueryTrackCount();
    const auto wrap = [count](int track) -> int16_t {
        if (track > count) {
            return 1;
        }
        if (track < 1) {
            return count;
        }
        return static_cast<int16_t>(track);
    };
    // Playing, the step starts from the drive's current track and the new track plays at once; in
    // program mode the program position moves instead of the track number.
    if (state_.playing) {
        int16_t track = device_.QueryCurrentTrack();
        state_.shownTrack = track;
        if (!state_.programMode) {
            track = wrap(track + step);
            state_.currentTrack = track;
        } else {
            track = ProgramSkipWhilePlaying(step);
        }
        FollowSongList();
        display_.DrawTrackNumber(track);
        if (state_.startPending) {
            const PendingStart from = state_.pendingStart;
            device_.PlayFrom(from.minutes, from.seconds, from.frames);
            state_.ClearPendingStart();
        } else {
            if (state_.programMode) {
                // A fresh program track starts its tick count from zero.
                state_.programTicks = 0;
            }
            device_.PlayTrack(track);
        }
        return;
    }
    // A state that is neither playing nor stopped, such as paused, ignores skips.
    if (!state_.stopped) {
        return;
    }
    if (!state_.programMode) {
        state_.shownTrack = state_.nextTrack;
        state_.nextTrack = wrap(state_.nextTrack + step);
    } else {
        ProgramSkipWhileStopped(step);
    }
    // With fast forward open, the new track's start is kept as a pending start and the window is
    // reset, so the next Play begins there.
    state_.currentTrack = state_.nextTrack;
    state_.ClearPendingStart();
    if (fastForward_.IsOpen()) {
        state_.startPending = true;
        state_.pendingStart = StartOf(state_, state_.currentTrack);
        fastForward_.ResetFastForward();
    }
    FollowSongList();
    display_.DrawStoppedTrack(state_.nextTrack);
    if (state_.programMode) {
        review_.ReviewSelect(step);
    }
    state_.skippedWhileStopped = true;
}

// Positions here are entries counted from 1: forward from the last wraps to 1 and back from 1
// wraps to count, so with 4 entries at 4 a forward step gives 1.
int16_t PlayerWindow::ProgramSkipWhilePlaying(int step) {
    const int count = program_.ProgramCount();
    int position = program_.ProgramPosition();
    if (step > 0) {
        position = position < count ? position + 1 : 1;
    } else {
        position = position == 1 ? count : position - 1;
    }
    program_.SetProgramPosition(position);
    review_.ReviewSelect(step);
    return program_.ProgramTrack(position);
}

// Stopped, the position counts entries already played (0 to count - 1) and nextTrack is entry
// position + 1, as PlayCommand reads it. With 4 entries at 3, a forward step reaches 4, which
// equals count, so it wraps to 0 with entry 1 next; a back step from 0 reaches -1 and wraps to 3
// with entry 4 next. Forward shows the entry just passed (position); back shows position + 2.
void PlayerWindow::ProgramSkipWhileStopped(int step) {
    const int count = program_.ProgramCount();
    int position = program_.ProgramPosition() + step;
    if (step > 0 && position == count) {
        state_.shownTrack = program_.ProgramTrack(count);
        position = 0;
        state_.nextTrack = program_.ProgramTrack(1);
    } else if (step < 0 && position < 0) {
        state_.shownTrack = program_.ProgramTrack(1);
        position = count - 1;
        state_.nextTrack = program_.ProgramTrack(count);
    } else {
        state_.shownTrack = program_.ProgramTrack(step > 0 ? position : position + 2);
        state_.nextTrack = program_.ProgramTrack(position + 1);
    }
    program_.SetProgramPosition(position);
}

void PlayerWindow::EjectCommand() {
    if (!state_.deviceOpen) {
        return;
    }
    if (state_.libraryOpen && pane_.Exists()) {
        OfferToSave();  // Cancel does not keep the disc in: it goes out either way.
    }
    ShowWaitCursor();
    device_.OpenDoor();
    // The device is closed as well as opened, so each command here refuses until it is opened
    // again.
    device_.Close();
    state_.deviceOpen = false;
    ForgetDisc();
    ShowArrowCursor();
}

// Everything that belongs to the disc that leaves, whether by Eject or by a hand at the tray: the
// next disc starts as one never seen, stopped at track 1.
void PlayerWindow::ForgetDisc() {
    // currentTrack and shownTrack 0 mean no track at all, while nextTrack 1 is where a Play would
    // start.
    state_.discInfoRead = false;
    state_.nextTrack = 1;
    state_.currentTrack = 0;
    state_.shownTrack = 0;
    state_.tracksOnDisc = 0;
    state_.stopPanelShown = false;
    state_.stopped = true;
    state_.playing = false;
    state_.paused = false;
    state_.playStarted = false;
    state_.songChosen = false;
    state_.skippedWhileStopped = false;
    state_.programEnded = false;
    state_.rowToShow = 0;
    ClearDiscRecord();
    pane_.ClearFields();
    songs_.ClearFields();
    state_.ClearPendingStart();
    display_.DrawTrackNumber(0);
    display_.DrawTrackTime({});
    display_.DrawElapsedTime({});
    display_.DrawTrackCount();
    display_.DrawDiscLength();
    display_.DrawDiscRemaining({});
    state_.diskRepeat = false;
    state_.trackRepeat = false;
    menu_.CheckItem(kDiskRepeatItem, false);
    menu_.CheckItem(kTrackRepeatItem, false);
    for (int id : {kSongListItem, kFastForwardItem, kSegmentPlayItem}) {
        menu_.GrayItem(id);
    }
    // Program mode is left before the program is cleared, so leaving it still sees the program it
    // ends.
    if (state_.programMode) {
        LeaveProgramMode();
    }
    program_.ClearProgram();
    for (int id : {kProgramTracksItem, kRestartTrackItem, kDiskRepeatItem, kTrackRepeatItem}) {
        menu_.GrayItem(id);
    }
}
