#pragma once
// The Tools menu's "&Segment Play...": runs the Segment Play dialog, modal, on the track the next
// Play would start, while a disc is in the drive.
#include "playback/seek_host.h"

class QWidget;

class SegmentPlay {
  public:
    SegmentPlay(QWidget* owner, SeekHost& host) : owner_(owner), host_(host) {}

    // Does nothing without a disc, or while the dialog is already up.
    void OpenSegmentPlay();
    bool IsOpen() const { return open_; }

  private:
    QWidget* owner_;
    SeekHost& host_;
    bool open_ = false;
};
