#pragma once
// The push button of one song list row, labelled with its track number: a click plays the track,
// Tab and Shift+Tab move among the track buttons, wrapping at the ends.
#include <QPushButton>

class SongListWindow;

class TrackButton : public QPushButton {
  public:
    TrackButton(int track, SongListWindow* list, QWidget* parent);

  protected:
    bool event(QEvent* event) override;

  private:
    int track_;
    SongListWindow* list_;
};
