// The player's heartbeat: timer 1 polls the drive every 13th tick and animates and follows tracks
// on the others; timer 2 times the entries of a track program.
#include <QApplication>
#include <QThread>
#include <algorithm>

#include "app/player_captions.h"
#include "app/player_window.h"
#include "library/library.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "visuals/splash_window.h"

namespace {

// The splash stays a moment after the first tick so that it is seen at all.
constexpr int kProgramSecondsPerTick = 3;
// How many seconds before an entry's listed length ProgramTick moves on to the next entry.
constexpr int kProgramCutSeconds = 6;

}  // namespace

void PlayerWindow::OnTimer(int timerId) {
    if (timerId == kProgramTimer) {
        ProgramTick();
        return;
    }
    if (timerId != kPollTimer) {
        return;
    }
    // While minimized or with polling off, the count is held at zero, so polling resumes with a
    // full 13-tick wait.
    if (isMinimized() || !state_.pollingOn) {
        state_.pollEvery = PlayerState::kNeverPoll;
        state_.tickCount = 0;
        return;
    }
    state_.pollEvery = PlayerState::kPollEvery;
    ++state_.tickCount;
    // Ticks 1 to 12 are quiet and the 13th polls; Poll sets the count back to zero.
    if (state_.tickCount == state_.pollEvery) {
        Poll();
    } else {
        QuietTick();
    }
}

void PlayerWindow::Poll() {
    state_.tickCount = 0;
    if (polling_) {
        // Inside a message box of the poll that is still running: that poll ends the work.
        return;
    }
    // PollEnds lowers polling_ on every return path, the early ones included.
    polling_ = true;
    const struct PollEnds {
        bool& polling;
        ~PollEnds() { polling = false; }
    } pollEnds{polling_};
    if (!state_.deviceOpen) {
        // An unopened device is tried again on each poll until it opens.
        device_.Open();
        ShowDriveKindInMenu();
    }
    // deviceOpen is checked again after Open, so an open that fails counts as no disc.
    const bool present = state_.deviceOpen && device_.QueryMediaPresent();
    if (!present) {
        DiscRemoval();
        return;
    }
    device_.QueryMode();
    // Every third poll shows the second lamp picture: counts 1 and 2 show the first, and 3 shows
    // the second and resets the count.
    ++state_.blinkCount;
    if (state_.blinkCount == 3) {
        state_.blinkCount = 0;
        display_.DrawStatusLamps(LampPicture::Second);
    } else {
        display_.DrawStatusLamps(LampPicture::First);
    }
    if (state_.segmentPlayGrayed && state_.stopped) {
        menu_.EnableItem(kSegmentPlayItem);
        state_.segmentPlayGrayed = false;
    }
    // A pause made here survives the drive's stop reports, so it decides first.
    if (state_.paused) {
        OnPaused();
    } else if (state_.playing) {
        OnPlaying();
    } else if (state_.stopped) {
        OnStopped();
    }
    // Both run after each poll that finds a disc, whatever the drive's mode.
    DiscArrival();
    PlayRipWhenArrived();
}

void PlayerWindow::OnStopped() {
    // Captions and menus change only when the player first enters the stopped state, not on every
    // stopped poll.
    if (state_.captionShown != CaptionShown::Stopped) {
        SetCaption(QString::fromLatin1(kStoppedCaption));
        state_.captionShown = CaptionShown::Stopped;
        menu_.EnableItem(kSongListItem);
        menu_.EnableItem(kFastForwardItem);
        // The fast forward window keeps Segment Play grayed until it closes (segmentPlayGrayed).
        if (!fastForward_.IsOpen()) {
            menu_.EnableItem(kSegmentPlayItem);
        }
        if (state_.programMode) {
            LeaveProgramMode();
        }
        menu_.EnableItem(kProgramTracksItem);
        if (record_.hasSavedProgram != 0) {
            menu_.EnableItem(kLoadProgramItem);
        }
        // Track repeat and disk repeat are offered only while the other is off.
        if (!state_.diskRepeat) {
            menu_.EnableItem(kTrackRepeatItem);
        }
        if (!state_.trackRepeat) {
            menu_.EnableItem(kDiskRepeatItem);
        }
    }
    // While fast forward is open with no pending start, the current track's start becomes the
    // pending start and the fast forward control is reset. The clamp keeps the index within the
    // table.
    if (fastForward_.IsOpen() && !state_.startPending) {
        const TrackTimes& times =
            state_.trackTable[std::clamp<int>(state_.currentTrack, 0, kMaxTracks)];
        state_.startPending = true;
        state_.pendingStart = {times.startMin, times.startSec, times.startFrame};
        fastForward_.ResetFastForward();
    }
    ShowStoppedControls();
    menu_.GrayItem(kRestartTrackItem);
    if (!state_.skippedWhileStopped) {
        // Unless a skip chose the track, the current track returns to the first programmed track,
        // or 1.
        state_.currentTrack = state_.programMode ? program_.ProgramTrack(1) : 1;
    }
    if (state_.playStarted) {
        // The drive stopped by itself at the end of the disc.
        if (state_.trackRepeat && state_.shownTrack >= 1 &&
            state_.shownTrack <= state_.tracksOnDisc) {
            // The repeated track was the last one: the drive stopped instead of moving on.
            state_.currentTrack = state_.shownTrack;
            state_.nextTrack = state_.shownTrack;
            PlayCommand();
            return;
        }
        FollowTrack(state_.shownTrack, state_.currentTrack);
        if (state_.diskRepeat) {
            state_.nextTrack = 1;
            PlayCommand();
        } else {
            state_.playStarted = false;
        }
    }
    // From here on the shown track matches the stopped track.
    state_.shownTrack = state_.currentTrack;
    // The first stopped poll without disc information reads the disc; the stopped panel is drawn
    // on a later poll, once per stop.
    if (!state_.discInfoRead) {
        ReadDisc(true);
    } else if (!state_.stopPanelShown) {
        // A track chosen by a skip already shows on the panel and is what Play starts; putting
        // track 1 back here would show one track and play another.
        if (!state_.skippedWhileStopped) {
            state_.currentTrack = 1;
            DrawStoppedPanel(1);
        }
        state_.stopPanelShown = true;
    }
}

void PlayerWindow::OnPlaying() {
    // The artist is cut to 30 characters. Comparing it with the stored one redraws the caption
    // when the record's artist changes, even when the mode has not.
    const std::string artist = CutToCharacters(ShownText(record_, kArtistField), kMaxCaptionArtist);
    if (state_.captionShown != CaptionShown::Playing || artist != state_.captionArtist) {
        state_.captionArtist = artist;
        SetCaption(PlayingCaption(artist));
        state_.captionShown = CaptionShown::Playing;
        menu_.EnableItem(kSongListItem);
        // In program mode, fast forward, the program item and the repeat items keep their state.
        if (!state_.programMode) {
            menu_.EnableItem(kFastForwardItem);
        }
        menu_.GrayItem(kSegmentPlayItem);
        if (!state_.programMode) {
            menu_.GrayItem(kProgramTracksItem);
        }
        menu_.GrayItem(kLoadProgramItem);
        if (!state_.diskRepeat && !state_.programMode) {
            menu_.EnableItem(kTrackRepeatItem);
        }
        if (!state_.trackRepeat && !state_.programMode) {
            menu_.EnableItem(kDiskRepeatItem);
        }
    }
    ShowPlayingControls();
    // Playing ends any skip made while stopped, so the next stop resets the track.
    state_.skippedWhileStopped = false;
    if (!state_.discInfoRead) {
        ReadDisc(false);
    }
    // Each playing poll reads the track and position again and redraws every group of digits.
    state_.currentTrack = device_.QueryCurrentTrack();
    display_.DrawTrackNumber(state_.currentTrack);
    DiscPosition position;
    device_.QueryPosition(position);
    display_.DrawTrackTime(position);
    display_.DrawElapsedTime(position);
    display_.DrawTrackCount();
    display_.DrawDiscLength();
    display_.DrawDiscRemaining(position);
    if (fastForward_.IsOpen()) {
        fastForward_.FastForwardFollow(position);
    }
    menu_.EnableItem(kRestartTrackItem);
}

void PlayerWindow::OnPaused() {
    if (state_.captionShown != CaptionShown::Paused) {
        SetCaption(QString::fromLatin1(kPausedCaption));
        state_.captionShown = CaptionShown::Paused;
        menu_.EnableItem(kSongListItem);
    }
    menu_.EnableItem(kRestartTrackItem);
}

void PlayerWindow::QuietTick() {
    // lockTrackButtons is a one-shot: the song list's track buttons are disabled once and the flag
    // drops.
    if (songs_.Exists() && state_.lockTrackButtons) {
        songs_.SetTrackButtonsEnabled(state_.tracksOnDisc, false);
        state_.lockTrackButtons = false;
    }
    if (state_.playing) {
        // The disc turns by one picture on each quiet tick while playing, one turn every four
        // ticks.
        state_.diskFrame = static_cast<int16_t>((state_.diskFrame + 1) % 4);
        display_.DrawDiskFrame(state_.diskFrame);
    }
    if (state_.programMode) {
        if (!review_.IsOpen()) {
            menu_.EnableItem(kReviewProgramItem);
        } else {
            menu_.GrayItem(kReviewProgramItem);
        }
    }
    if (disks_.Exists() && state_.recountPending) {
        if (LibraryRecordCount() > 0) {
            RebuildDisksWindow();
        } else {
            CloseDisksWindow();
        }
    }
    // Lowered even without a disks window, so an old request does not act on a window opened
    // later.
    state_.recountPending = false;
    if (songs_.Exists() && state_.reloadPending && state_.libraryOpen) {
        const std::optional<EditedDisc> edited = disks_.LastEdited();
        // The song list reloads only when the edited disc's artist and title match the disc in the
        // player.
        if (edited && edited->artist == record_.artist && edited->title == record_.title) {
            songs_.Close();
            ReloadEditedDisc(edited->recordNumber);
        }
    }
    state_.reloadPending = false;
    if (songs_.Exists()) {
        // A current track different from the shown one means the track changed since the last
        // tick.
        if (state_.currentTrack != state_.shownTrack) {
            if (state_.trackRepeat && !state_.songChosen) {
                // The drive moved on by itself: the repeated track starts again.
                state_.currentTrack = state_.shownTrack;
                device_.PlayTrack(state_.currentTrack);
            } else {
                FollowTrack(state_.shownTrack, state_.currentTrack);
                state_.songChosen = false;
                state_.shownTrack = state_.currentTrack;
            }
        } else {
            if (fastForward_.IsOpen() && state_.stopped && !fastForward_.FastForwardTrackMarked()) {
                fastForward_.SetSeekTrack();
            }
            if (state_.rowToShow != 0) {
                songs_.KeepInView(state_.currentTrack, state_.rowToShow);
                state_.rowToShow = 0;
            }
        }
    }
    // Called on every quiet tick; after the first one it returns at once.
    CloseSplash();
    // A disc taken out by hand is asked about once nothing else is: not inside a poll, a box or
    // an open menu.
    if (!leftDiscs_.empty() && !polling_ && state_.libraryOpen &&
        QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr) {
        AskAboutLeftDiscs(false);
    }
}

void PlayerWindow::CloseSplash() {
    if (splash_ == nullptr) {
        return;
    }
    // Linger runs before the hide, so the splash is seen at all.
    SplashWindow::Linger();
    splash_->hide();
    delete splash_;
    // Cleared so that later calls return at once.
    splash_ = nullptr;
}

void PlayerWindow::ProgramTick() {
    // Ticks count only while playing, so a pause holds the entry's count where it is.
    if (!state_.playing) {
        return;
    }
    const int position = program_.ProgramPosition();
    // For an entry of 200 seconds, 200 - 6 = 194; 64 * 3 = 192 is below it and 65 * 3 = 195 is
    // not, so the entry moves on at a count of 65.
    if (program_.ProgramSeconds(position) - kProgramCutSeconds <=
        state_.programTicks * kProgramSecondsPerTick) {
        // When the entry is the last one, the program stops, the review window closes, the last
        // track stays shown and the current track goes back to 1.
        if (position == program_.ProgramCount()) {
            // Read before the Stop: leaving program mode empties the program.
            const int16_t lastTrack = program_.ProgramTrack(position);
            state_.programEnded = true;
            StopCommand();
            review_.CloseReviewWindow();
            state_.shownTrack = lastTrack;
            state_.currentTrack = 1;
            FollowTrack(state_.shownTrack, 1);
        } else {
            review_.ReviewSelect(+1);
            // Otherwise the review moves its selection down one, the drive plays the next entry's
            // track, and the position advances.
            device_.PlayTrack(program_.ProgramTrack(position + 1));
            program_.SetProgramPosition(position + 1);
        }
        // The count restarts for the next entry either way.
        state_.programTicks = 0;
    } else {
        ++state_.programTicks;
    }
}
