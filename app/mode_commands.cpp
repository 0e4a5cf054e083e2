// Restart, the repeat modes, CD polling, saving the disc's description, leaving program mode, and
// where the focus goes after a command. The routing of commands is in command_routing.cpp.
#include <QApplication>
#include <algorithm>

#include "app/bitmap_button.h"
#include "app/focus_route.h"
#include "app/player_window.h"
#include "library/library_text.h"
#include "platform/cursors.h"
#include "platform/menu_model.h"
#include "platform/message_box.h"

void PlayerWindow::RestartTrackCommand() {
    if (!state_.playing) {
        return;
    }
    const TrackTimes& times =
        state_.trackTable[std::clamp<int>(state_.currentTrack, 0, kMaxTracks)];
    device_.PlayFromIfPlaying(times.startMin, times.startSec, times.startFrame);
}

void PlayerWindow::TrackRepeatCommand() {
    state_.trackRepeat = !state_.trackRepeat;
    menu_.CheckItem(kTrackRepeatItem, state_.trackRepeat);
    if (state_.trackRepeat) {
        menu_.GrayItem(kDiskRepeatItem);
        menu_.GrayItem(kProgramTracksItem);
    } else {
        menu_.EnableItem(kDiskRepeatItem);
        menu_.EnableItem(kProgramTracksItem);
    }
}

void PlayerWindow::DiskRepeatCommand() {
    state_.diskRepeat = !state_.diskRepeat;
    menu_.CheckItem(kDiskRepeatItem, state_.diskRepeat);
    if (state_.diskRepeat) {
        menu_.GrayItem(kTrackRepeatItem);
        menu_.GrayItem(kProgramTracksItem);
    } else {
        menu_.EnableItem(kTrackRepeatItem);
        menu_.EnableItem(kProgramTracksItem);
    }
}

void PlayerWindow::PollingCommand() {
    state_.pollingOn = !state_.pollingOn;
    menu_.CheckItem(kCdPollingItem, state_.pollingOn);
    if (!state_.pollingOn) {
        if (state_.programMode) {
            LeaveProgramMode();
        }
        menu_.GrayItem(kProgramTracksItem);
    } else if (state_.stopped && !state_.trackRepeat && !state_.diskRepeat) {
        menu_.EnableItem(kProgramTracksItem);
    }
}

void PlayerWindow::SaveDiskCommand() {
    if (!state_.libraryOpen) {
        return;
    }
    if (!pane_.Exists()) {
        FocusAfterCommand();
        return;
    }
    ShowWaitCursor();
    if (TrimBlanks(pane_.Artist()).empty()) {
        ShowArrowCursor();
        MessageBox(nullptr,
                   QStringLiteral("You need to enter at least the Artist's name to save the disk"),
                   QStringLiteral("Plavona Message"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveDisc();
    ShowArrowCursor();
    FocusAfterCommand();
}

void PlayerWindow::LeaveProgramMode() {
    if (!state_.programMode) {
        return;
    }
    KillTimer(this, kProgramTimer);
    state_.programMode = false;
    menu_.Model()->Modify(kContinuousPlayItem, kProgramTracksItem,
                          QStringLiteral("&Program Tracks..."));
    if (review_.IsOpen()) {
        review_.CloseReviewWindow();
    }
    menu_.Model()->Delete(kReviewProgramItem);
    // A program never outlives its disc; with the disc gone, its items stay as its leaving set
    // them.
    if (!pane_.Exists()) {
        program_.ClearProgram();
        return;
    }
    if (state_.playing || state_.paused) {
        menu_.GrayItem(kProgramTracksItem);
    }
    if (state_.stopped) {
        menu_.EnableItem(kSegmentPlayItem);
    }
    songs_.SetTrackButtonsEnabled(state_.tracksOnDisc, true);
    if (state_.stopped) {
        display_.DrawStoppedTrack(1);
        state_.shownTrack = program_.ProgramTrack(program_.ProgramPosition() + 1);
        state_.nextTrack = 1;
        state_.currentTrack = 1;
        FollowTrack(state_.shownTrack, 1);
        state_.shownTrack = 1;
    }
    program_.ClearProgram();
    menu_.EnableItem(kTrackRepeatItem);
    menu_.EnableItem(kDiskRepeatItem);
    menu_.EnableItem(kFastForwardItem);
    if (record_.hasSavedProgram != 0) {
        menu_.EnableItem(kLoadProgramItem);
    }
    menu_.GrayItem(kSaveProgramItem);
}

void PlayerWindow::FocusAfterCommand() {
    // A control the person was on keeps the keyboard: a command chosen from the menu or a button
    // pressed with the mouse does not take them away from where they were.
    const std::vector<FocusGroup> groups = PlayerFocusGroups(panel_);
    QWidget* now = QApplication::focusWidget();
    if (IsFocusStop(groups, now)) {
        return;
    }
    // A transport button that the command turned off (Play once playing) hands the keyboard to
    // the next button that can be used (Pause, Stop), as the person's next press would want.
    if (qobject_cast<BitmapButton*>(now) != nullptr && panel_->isAncestorOf(now)) {
        if (QWidget* next = NextUsableButton(groups, now)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (songs_.Exists() && songs_.Showing() && !state_.songListHidden) {
        songs_.Focus();
    } else if (disks_.Showing()) {
        disks_.Focus();
    } else {
        setFocus();
    }
}
