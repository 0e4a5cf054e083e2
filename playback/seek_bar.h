#pragma once
// A horizontal scroll bar that stands for a track, whose place the owning dialog decides: the
// arrows and the clicks beside the thumb ask for steps of 1 and 10 seconds, a released thumb
// asks for its place, and anything else (dragging, Home, End, the wheel) leaves the bar where its
// owner last put it once the gesture is over.
#include <QScrollBar>

class SeekBar : public QScrollBar {
    Q_OBJECT

  public:
    static constexpr int kLineStep = 1;
    static constexpr int kPageStep = 10;

    SeekBar(QWidget* parent, const QRect& place, const QString& accessibleName);

    // The bar stands for a track `seconds` long.
    void SetTrackLength(int seconds);
    // Puts the thumb at `value`; a value outside the range goes to the nearer end. While the person
    // holds the thumb, the value is only kept for when the gesture is over.
    void ShowValue(int value);

  signals:
    // A step of -10, -1, +1 or +10 seconds.
    void Stepped(int seconds);
    // The user let go of the thumb at `value`.
    void ThumbReleased(int value);

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    void OnAction(int action);

    int shown_ = 0;
};
