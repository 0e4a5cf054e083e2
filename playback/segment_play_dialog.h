#pragma once
// "Segment Play": two bars pick a start and an end point inside one track, "&Go!" plays from the
// one to the other, as often as the user likes; "&Done" (or Esc) closes the dialog. The next Play
// after it has gone starts at track 1.
#include <QDialog>
#include <string>

#include "playback/seek_host.h"
#include "playback/seek_times.h"

class QLabel;
class SeekBar;

class SegmentPlayDialog : public QDialog {
  public:
    static constexpr int kBarWidth = 304;
    static constexpr int kBarHeight = 24;
    static constexpr int kStartBarTop = 56;
    static constexpr int kEndBarTop = 110;
    static constexpr int kBarLeft = 48;
    static constexpr int kRulerDrop = 25;  // from a bar's top to its ruler's ticks

    // For `track` (its entry of the track table) and its song title in Windows-1252 (empty: the
    // template's text stays).
    SegmentPlayDialog(QWidget* parent, SeekHost& host, const TrackTimes& track,
                      const std::string& songTitle);
    ~SegmentPlayDialog() override;
    SegmentPlayDialog(const SegmentPlayDialog&) = delete;
    SegmentPlayDialog& operator=(const SegmentPlayDialog&) = delete;

    DiscTime SegmentStart() const { return segmentStart_; }
    DiscTime SegmentEnd() const { return segmentEnd_; }
    SeekBar* StartBar() const { return startBar_; }
    SeekBar* EndBar() const { return endBar_; }

    // "&Go!": plays the segment when its end lies after its start.
    void Go();
    // "&Done" and Esc.
    void Done();
    void reject() override { Done(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void StepStart(int seconds);
    void StepEnd(int seconds);
    void ThumbStart(int value);
    void ThumbEnd(int value);
    void PointsChanged();

    SeekHost& host_;
    const TrackTimes segmentTrack_;
    DiscTime segmentStart_;
    DiscTime segmentEnd_;
    SeekBar* startBar_;
    SeekBar* endBar_;
    QLabel* startOffset_ = nullptr;
    QLabel* endOffset_ = nullptr;
};
