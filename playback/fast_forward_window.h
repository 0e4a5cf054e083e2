#pragma once
// "Fast Forward / Rewind": one bar stands for the current track. A step (1 second on the arrows,
// 10 beside the thumb) or a released thumb moves the drive at once while it plays, the place
// where Resume goes on while it is paused, and the place where the next Play starts while it is
// stopped. Modeless: the player goes on and keeps the window up to date.
#include <QDialog>
#include <string>

#include "playback/seek_host.h"
#include "playback/seek_times.h"

class QLabel;
class SeekBar;

class FastForwardWindow : public QDialog {
  public:
    static constexpr int kBarLeft = 48;
    static constexpr int kBarTop = 56;
    static constexpr int kBarWidth = 304;
    static constexpr int kBarHeight = 28;
    static constexpr int kRulerTop = 85;

    // Made ready for `track` (the current track's entry of the track table) and its song title in
    // Windows-1252: shows where the drive is, and forgets any pending start.
    FastForwardWindow(QWidget* parent, SeekHost& host, const TrackTimes& track,
                      const std::string& songTitle);
    // Tells the player that Segment Play may come back once the drive stops.
    ~FastForwardWindow() override;
    FastForwardWindow(const FastForwardWindow&) = delete;
    FastForwardWindow& operator=(const FastForwardWindow&) = delete;

    // False from "&Done" (or Esc, or the window's close) on, while the window waits to be deleted.
    bool IsOpen() const { return open_; }

    // What the player calls: the drive's position while it plays; the bar back at the track's
    // start; another track under the window.
    void Follow(const DiscPosition& position);
    void Reset();
    void NewTrack(const TrackTimes& track, const std::string& songTitle);
    // Set by a new track, cleared once the player has shown a position.
    bool TrackSet() const { return trackSet_; }

    // A step of -10, -1, +1 or +10 seconds, and a thumb let go at bar place `value`.
    void Step(int seconds);
    void ThumbReleased(int value);
    void Done();

    SeekBar* Bar() const { return bar_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { Done(); }

  private:
    void SetTrack(const TrackTimes& track, const std::string& songTitle);
    // The bar at the point's place; the time beside it from the pending start while there is one.
    void Show(const DiscTime& point);
    DiscTime DrivePosition();

    SeekHost& host_;
    TrackTimes seekTrack_{};
    DiscTime seekTrackEnd_;
    SeekBar* bar_;
    QLabel* title_ = nullptr;
    QLabel* length_ = nullptr;
    QLabel* offset_ = nullptr;
    bool trackSet_ = false;
    bool open_ = true;
};
