#pragma once
// The program's fast forward window behind the player's interface: made on demand, at most one,
// over what the player gives the seek windows.
#include <QPointer>
#include <memory>

#include "playback/fast_forward.h"
#include "playback/fast_forward_window.h"
#include "playback/seek_host.h"

class QWidget;

class ProgramFastForward : public FastForward {
  public:
    ProgramFastForward(QWidget* owner, std::unique_ptr<SeekHost> host);
    ~ProgramFastForward() override;
    ProgramFastForward(const ProgramFastForward&) = delete;
    ProgramFastForward& operator=(const ProgramFastForward&) = delete;

    bool IsOpen() const override;
    void OpenFastForward(const TrackTimes& track, const std::string& songTitle) override;
    void FocusFastForward() override;
    void ResetFastForward() override;
    void FastForwardFollow(const DiscPosition& position) override;
    bool FastForwardTrackMarked() const override;
    // The window takes the current track and its title from the player.
    void SetSeekTrack() override;
    void CloseFastForward() override;

    // The open window, or null.
    FastForwardWindow* Window() const;

  private:
    QWidget* owner_;
    std::unique_ptr<SeekHost> host_;
    QPointer<FastForwardWindow> window_;
};
