#pragma once
// Until the fast forward window exists, it is never open.
#include "playback/fast_forward.h"

class NoFastForward : public FastForward {
  public:
    bool IsOpen() const override { return false; }
    void OpenFastForward(const TrackTimes& /*track*/, const std::string& /*songTitle*/) override {}
    void FocusFastForward() override {}
    void ResetFastForward() override {}
    void FastForwardFollow(const DiscPosition& /*position*/) override {}
    bool FastForwardTrackMarked() const override { return false; }
    void SetSeekTrack() override {}
    void CloseFastForward() override {}
};
