/*
 * Presents the player to the seek windows. Reads and writes of playing modes, tracks and the
 * pending start go straight to the shared PlayerState, drive queries and plays go to PlayerDevice,
 * and song titles come from the disc's DiscRecord. It holds only references, so all three must
 * outlive it.
 */
#pragma once
// The player as the seek windows see it: its state, its drive and the disc's record.
#include "app/player_device.h"
#include "app/player_state.h"
#include "library/disc_record.h"
#include "playback/seek_host.h"

class PlayerSeekHost : public SeekHost {
  public:
    PlayerSeekHost(PlayerState& state, PlayerDevice& device, const DiscRecord& record)
        : state_(state), device_(device), record_(record) {}

    bool Playing() const override { return state_.playing; }
    bool Paused() const override { return state_.paused; }
    bool Stopped() const override { return state_.stopped; }
    std::optional<DiscTime> PendingStart() const override;
    void SetPendingStart(std::optional<DiscTime> start) override;
    void SetPausePosition(const DiscTime& time) override;
    DiscPosition DrivePosition() override;
    void PlayFromIfPlaying(const DiscTime& time) override;
    void PlayRange(const DiscTime& from, const DiscTime& to) override;
    // A disc counts as loaded only once the device is open and its information has been read.
    bool DiscLoaded() const override { return state_.deviceOpen && state_.discInfoRead; }
    int16_t TracksOnDisc() const override { return state_.tracksOnDisc; }
    const TrackTable& Tracks() const override { return state_.trackTable; }
    int16_t CurrentTrack() const override { return state_.currentTrack; }
    int16_t NextTrack() const override { return state_.nextTrack; }
    std::string SongTitle(int16_t track) const override;
    // Closing segment play sends the next Play back to track 1.
    void SegmentPlayClosed() override { state_.nextTrack = 1; }
    // Closing fast forward only raises segmentPlayGrayed; the next stopped poll re-enables Segment
    // Play and lowers the flag.
    void FastForwardClosed() override { state_.segmentPlayGrayed = true; }

  private:
    PlayerState& state_;
    PlayerDevice& device_;
    const DiscRecord& record_;
};
