#pragma once
// The player with its online lookup pointed at the test's own server on 127.0.0.1, a manual clock
// for the lookup's time and title pane and song list that a test reads and edits.
#include <gtest/gtest.h>

#include <memory>

#include "app/player_window.h"
#include "device/cd_audio.h"
#include "lookup/disc_lookup.h"
#include "lookup/local_http_server.h"
#include "lookup/lookup_fixtures.h"
#include "platform/message_box.h"
#include "platform/window_timers.h"
#include "support/editable_song_list.h"
#include "support/editable_title_pane.h"
#include "support/virtual_drive_for_tests.h"

// The disc id MusicBrainz is asked about, out of the request.
inline QByteArray DiscIdOf(const HttpRequestSeen& request) {
    return request.target.section(u'/', 4).section(u'?', 0, 0).toLatin1();
}

class PlayerLookup : public ::testing::Test {
  protected:
    static constexpr int kTicksPerPoll = 13;

    PlayerLookup() : server_([](const HttpRequestSeen&) { return CannedReply{404, kNotFound}; }) {}

    void Start(const QString& online = QStringLiteral("1"),
               const QString& order = QStringLiteral("musicbrainz")) {
        drive_ = std::make_unique<VirtualDriveForTests>("0:20.00,0:20.00,0:10.00");
        settings_ = ParseLookupSettings(online, server_.Root(), server_.Root(), order);
        PlayerParts parts;
        auto pane = std::make_unique<EditableTitlePane>();
        auto songs = std::make_unique<EditableSongList>();
        pane_ = pane.get();
        songs_ = songs.get();
        parts.windows.titlePane = std::move(pane);
        parts.windows.songList = std::move(songs);
        parts.lookup = std::make_unique<DiscLookup>([this] { return settings_; }, clock_,
                                                    [](const QString&) {});
        window_ = std::make_unique<PlayerWindow>(std::move(parts), QStringList{"/NC"});
        ASSERT_EQ(window_->Setup(), 0);
    }
    void TearDown() override {
        window_.reset();
        drive_.reset();
    }
    void Poll() {
        timers_.Tick(window_.get(), PlayerWindow::kPollTimer,
                     kTicksPerPoll - window_->State().tickCount);
    }
    bool DrivePlaying() {
        CdAudioState probe = window_->State();
        probe.playing = probe.paused = probe.stopped = false;
        CdAudio::QueryMode(probe);
        return probe.playing;
    }
    // Moves the lookup's clock on whenever it waits (for the next second, or a server's asking),
    // until a message box shows.
    bool AdvanceUntilBox() {
        for (int step = 0; step < 6; ++step) {
            SpinUntil([&] { return !boxes_.shown.empty() || clock_.Pending() == 2; });
            if (!boxes_.shown.empty()) {
                return true;
            }
            clock_.Advance(1000);
        }
        return false;
    }
    // The request count once the event loop has had its turn at what is under way.
    size_t RequestsAfterAWhile() {
        SpinAWhile();
        return server_.Requests().size();
    }

    LocalHttpServer server_;
    ManualLookupClock clock_;
    LookupSettings settings_;
    ManualTimers timers_;
    MessageBoxScript boxes_;
    EditableTitlePane* pane_ = nullptr;
    EditableSongList* songs_ = nullptr;
    std::unique_ptr<VirtualDriveForTests> drive_;
    std::unique_ptr<PlayerWindow> window_;
};
