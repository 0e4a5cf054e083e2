#pragma once
// A player window over a virtual drive on a manual clock, with manual timer ticks, scripted
// message boxes and recorded help requests. Nothing runs by itself: a test moves the ticks and
// the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/player_window.h"
#include "device/cd_audio.h"
#include "platform/message_box.h"
#include "platform/win_help.h"
#include "platform/window_timers.h"
#include "support/editable_song_list.h"
#include "support/editable_title_pane.h"
#include "support/scripted_program.h"
#include "support/virtual_drive_for_tests.h"

class PlayerScenario : public ::testing::Test {
  protected:
    static constexpr int kTicksPerPoll = 13;

    // `tracks` as for plavona-drive make-image; empty: no disc in the drive.
    void Start(const std::string& tracks = "0:20.00,0:35.00,0:12.40", PlayerWindows windows = {}) {
        drive_ = std::make_unique<VirtualDriveForTests>(tracks);
        PlayerParts parts;
        parts.windows = std::move(windows);
        window_ = std::make_unique<PlayerWindow>(std::move(parts), QStringList{"/NC"});
        ASSERT_EQ(window_->Setup(), 0);
    }

    // The player closed (its library with it) and started again over the same drive and Windows
    // directory, as a person quitting and starting it again.
    void Restart(PlayerWindows windows = {}) {
        window_.reset();
        PlayerParts parts;
        parts.windows = std::move(windows);
        window_ = std::make_unique<PlayerWindow>(std::move(parts), QStringList{"/NC"});
        ASSERT_EQ(window_->Setup(), 0);
    }

    // The title pane and the song list are the test's own, to watch and to type into (pane_,
    // songs_).
    void StartWithFields(const std::string& tracks) { Start(tracks, EditableFields()); }
    // Fresh editable fields for the next start (pane_, songs_).
    PlayerWindows EditableFields() {
        PlayerWindows windows;
        auto pane = std::make_unique<EditableTitlePane>();
        auto songs = std::make_unique<EditableSongList>();
        pane_ = pane.get();
        songs_ = songs.get();
        windows.titlePane = std::move(pane);
        windows.songList = std::move(songs);
        return windows;
    }
    // A track program of (track, seconds) entries is in place.
    void StartWithProgram(const std::string& tracks, std::vector<std::pair<int16_t, int>> entries) {
        PlayerWindows windows;
        windows.program = std::make_unique<ScriptedProgram>(std::move(entries));
        Start(tracks, std::move(windows));
    }

    void TearDown() override {
        window_.reset();
        drive_.reset();
    }

    void Ticks(int count) { timers_.Tick(window_.get(), PlayerWindow::kPollTimer, count); }
    // Runs up to and including the next poll.
    void Poll() { Ticks(kTicksPerPoll - state().tickCount); }
    void Seconds(int seconds) { drive_->clock().AdvanceFrames(seconds * 75); }

    PlayerWindow& window() { return *window_; }
    PlayerState& state() { return window_->State(); }
    VirtualDriveForTests& drive() { return *drive_; }
    QString Caption() const { return window_->windowTitle(); }
    bool ButtonOn(int id) const { return window_->Buttons().IsEnabled(id); }
    bool Grayed(int id) const { return window_->Menu().IsGrayed(id); }
    bool Checked(int id) const { return window_->Menu().IsChecked(id); }

    // The drive's own report, asked afresh without touching the player's state.
    int16_t DriveTrack() {
        CdAudioState probe = state();
        return CdAudio::QueryCurrentTrack(probe);
    }
    bool DrivePlaying() {
        CdAudioState probe = state();
        probe.playing = probe.paused = probe.stopped = false;
        CdAudio::QueryMode(probe);
        return probe.playing;
    }
    DiscPosition DrivePosition() {
        CdAudioState probe = state();
        DiscPosition position;
        CdAudio::QueryPosition(probe, position);
        return position;
    }

    ManualTimers timers_;
    MessageBoxScript boxes_;
    HelpScript help_;
    EditableTitlePane* pane_ = nullptr;
    EditableSongList* songs_ = nullptr;

  private:
    std::unique_ptr<VirtualDriveForTests> drive_;
    std::unique_ptr<PlayerWindow> window_;
};
