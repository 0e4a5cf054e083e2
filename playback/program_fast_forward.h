#pragma once
// The program's fast forward window behind the player's interface: made on demand, at most one,
// over the player's own state, drive and disc record.
#include <QPointer>

#include "app/player_state.h"
#include "playback/fast_forward.h"
#include "playback/fast_forward_window.h"
#include "store/library/disc_record.h"

class PlayerDevice;
class QWidget;

class ProgramFastForward : public FastForward {
  public:
    ProgramFastForward(QWidget* owner, PlayerState& state, PlayerDevice& device,
                       const DiscRecord& record);
    ~ProgramFastForward() override;
    ProgramFastForward(const ProgramFastForward&) = delete;
    ProgramFastForward& operator=(const ProgramFastForward&) = delete;

    bool IsOpen() const override;
    void OpenFastForward(const TrackTimes& track, const std::string& songTitle) override;
    void FocusFastForward() override;
    void ResetFastForward() override;
    void FastForwardFollow(const DiscPosition& position) override;
    bool FastForwardTrackMarked() const override;
    // The window takes the current track and its title from the disc record.
    void SetSeekTrack() override;
    void CloseFastForward() override;

    // The open window, or null.
    FastForwardWindow* Window() const;

  private:
    QWidget* owner_;
    PlayerState& state_;
    PlayerDevice& device_;
    const DiscRecord& record_;
    QPointer<FastForwardWindow> window_;
};
