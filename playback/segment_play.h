#pragma once
// The Tools menu's "&Segment Play...": runs the Segment Play dialog, modal, on the track the next
// Play would start, while a disc is in the drive.
#include "app/player_state.h"
#include "store/library/disc_record.h"

class PlayerDevice;
class QWidget;

class SegmentPlay {
  public:
    SegmentPlay(QWidget* owner, PlayerState& state, PlayerDevice& device, const DiscRecord& record);

    // Does nothing without a disc, or while the dialog is already up.
    void OpenSegmentPlay();
    bool IsOpen() const { return open_; }

  private:
    QWidget* owner_;
    PlayerState& state_;
    PlayerDevice& device_;
    const DiscRecord& record_;
    bool open_ = false;
};
