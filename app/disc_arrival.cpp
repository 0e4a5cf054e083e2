// A disc coming and going: its table read once behind the wait window, its record looked up and
// its windows made at arrival, everything put back at removal.
#include <algorithm>

#include "app/player_captions.h"
#include "app/player_window.h"
#include "library/library.h"
#include "library/utf8_text.h"
#include "platform/cursors.h"
#include "visuals/wait_window.h"

void PlayerWindow::ReadDisc(bool stopped) {
    ShowWaitCursor();
    auto wait = std::make_unique<WaitWindow>(placement_.x + 110, placement_.y + 180);
    wait->ShowNow();
    if (wait->isVisible()) {
        waitWindowShownAt_ = wait->pos();
    }
    ++discReadCount_;

    state_.tracksOnDisc = device_.QueryTrackCount();
    device_.SetTimeFormatMsf();
    device_.ReadTrackStarts();
    device_.ReadTrackLengths();
    if (stopped) {
        const DiscPosition end = device_.TrackEnd(state_.currentTrack);
        display_.DrawTrackNumber(state_.currentTrack);
        display_.DrawTrackTime({state_.currentTrack, end.minutes, end.seconds, end.frames});
        display_.DrawElapsedTime({state_.currentTrack, 0, 0, 0});
        display_.DrawTrackCount();
        display_.DrawDiscLength();
        display_.DrawDiscRemaining({state_.currentTrack, 0, 0, 0});
    }
    state_.discInfoRead = true;
    wait->hide();
    wait.reset();

    if (stopped && fastForward_.IsOpen()) {
        const TrackTimes& times =
            state_.trackTable[std::clamp<int>(state_.currentTrack, 0, kMaxTracks)];
        state_.startPending = true;
        state_.pendingStart = {times.startMin, times.startSec, times.startFrame};
        fastForward_.ResetFastForward();
    }
    ShowArrowCursor();
    if (stopped) {
        menu_.GrayItem(kRestartTrackItem);
    }
}

void PlayerWindow::DrawStoppedPanel(int16_t track) {
    const DiscPosition end = device_.TrackEnd(track);
    display_.DrawTrackNumber(track);
    display_.DrawTrackTime({track, end.minutes, end.seconds, end.frames});
    display_.DrawElapsedTime({});
    display_.DrawDiscRemaining({});
    display_.DrawTrackCount();
    display_.DrawDiscLength();
}

void PlayerWindow::DiscArrival() {
    if (pane_.Exists()) {
        return;
    }
    if (!state_.libraryOpen && !state_.libraryFailed) {
        if (LibraryStartup()) {
            if (!LibraryOpen(libraryPath_)) {
                state_.libraryFailed = true;  // shown by the library; no further attempts
            } else if (LibraryIsOpen()) {
                state_.libraryOpen = true;
                state_.libraryRecordCount = LibraryRecordCount();
                InstallLibraryMenu();
            } else {
                LibraryShutdown();  // its files are gone: the next arrival starts afresh
            }
        }
    }
    LoadDiscRecord();
    RebuildDisksWindow();
    RebuildDisplays();

    if (!songs_.Exists()) {
        CreateSongList();
    }
    // A disc the library does not know wants its artist typed first.
    if (!discKnown_) {
        FocusArtistField();
    }
}

void PlayerWindow::CreateSongList() {
    SongTitles fields{};
    for (size_t k = 0; k < fields.size(); ++k) {
        fields[k] = CutToCharacters(savedTitles_[k], kSongFieldLength);
    }
    songs_.Create(fields);
    state_.songListHidden = false;
    // One window at a time in the middle area: a display or the disks window keeps it.
    if (disks_.Showing() || windows_.displays->AnyDisplayExists()) {
        songs_.HideSongList();
        state_.songListHidden = true;
    }
    if (state_.libraryMenu) {
        menu_.EnableItem(kSaveDiskInfoItem);
        menu_.EnableItem(kLookUpDiscOnlineItem);
    }
    if (!disks_.Showing() && !windows_.displays->AnyDisplayExists()) {
        UncheckWindowItems();
        menu_.CheckItem(kSongListItem, true);
    }
}

void PlayerWindow::DiscRemoval() {
    // A disc taken out by hand leaves as through Eject; an empty drive found again and again has
    // nothing left to forget.
    const bool discKnown = pane_.Exists() || songs_.Exists() || state_.discInfoRead;
    if (discKnown) {
        KeepLeftDisc();
    }
    state_.deviceOpen = false;
    DisableAllControls();
    GrayPlayItems();
    state_.discInfoRead = false;
    state_.stopped = true;
    state_.playing = false;
    state_.paused = false;
    display_.DrawStatusLamps(LampPicture::First);
    if (state_.programMode) {
        LeaveProgramMode();
    }
    if (discKnown) {
        ForgetDisc();
    }
    pane_.Close();
    songs_.Close();
    if (fastForward_.IsOpen()) {
        fastForward_.CloseFastForward();
        state_.ClearPendingStart();
    }
    if (state_.captionShown != CaptionShown::NoDisc) {
        SetCaption(QString::fromLatin1(kNoDiskCaption));
        state_.captionShown = CaptionShown::NoDisc;
        menu_.CheckItem(kSongListItem, false);
        menu_.GrayItem(kSongListItem);
        RebuildDisksWindow();
        RebuildDisplays();
        for (int id : {kFastForwardItem, kSegmentPlayItem, kProgramTracksItem, kRestartTrackItem,
                       kTrackRepeatItem, kDiskRepeatItem}) {
            menu_.GrayItem(id);
        }
    }
    if (state_.libraryMenu) {
        menu_.GrayItem(kSaveDiskInfoItem);
        menu_.GrayItem(kLookUpDiscOnlineItem);
    }
}
