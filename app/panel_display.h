#pragma once
// The player's drawing operations carried out on the panel, reading the mode, the track count
// and the track table from the player's state as the timer and the commands leave them.
#include "app/player_display.h"
#include "app/player_panel.h"
#include "device/cd_audio_state.h"

class PanelDisplay : public PlayerDisplay {
  public:
    PanelDisplay(PlayerPanel& panel, const CdAudioState& state) : panel_(panel), state_(state) {}

    void DrawTrackNumber(int16_t track) override { panel_.DrawTrackNumber(track); }
    void DrawElapsedTime(const DiscPosition& position) override {
        panel_.DrawElapsedTime(position);
    }
    void DrawTrackTime(const DiscPosition& position) override {
        panel_.DrawTrackTime(state_, position);
    }
    void DrawTrackCount() override { panel_.DrawTrackCount(state_); }
    void DrawDiscLength() override { panel_.DrawDiscLength(state_); }
    void DrawDiscRemaining(const DiscPosition& position) override {
        panel_.DrawDiscRemaining(state_, position);
    }
    void DrawStoppedTrack(int16_t track) override { panel_.DrawStoppedTrack(state_, track); }
    void DrawStatusLamps(LampPicture picture) override { panel_.DrawStatusLamps(state_, picture); }
    void DrawDiskFrame(int frame) override { panel_.DrawDiskFrame(frame); }

  private:
    PlayerPanel& panel_;
    const CdAudioState& state_;
};
