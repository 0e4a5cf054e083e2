#pragma once
// What the star, wave and line displays share: a bordered child window in the player's middle
// area, a picture of the client area that persists between steps (so a step draws only what it
// changes and a repaint only copies), and timer 2, which runs one step of the display per tick.
#include <QImage>
#include <QRect>
#include <QWidget>

#include "platform/window_timers.h"

class DisplayWindow : public QWidget, public TimerTarget {
  public:
    static constexpr int kTimer = 2;
    static constexpr int kBorder = 1;

    // The window's place in the player's client area: taller while the player is stopped with the
    // device closed; the bottom edge stays at 336 either way.
    static QRect Place(bool stoppedWithoutDevice);

    ~DisplayWindow() override;

    void OnTimer(int timerId) override;

    // False when no timer could be had (the user was told and the program asked to quit).
    bool Animating() const { return animating_; }
    // The client area as it is shown, black where nothing is drawn.
    const QImage& Picture() const { return picture_; }
    QSize ClientSize() const { return picture_.size(); }

  protected:
    DisplayWindow(QWidget* parent, bool stoppedWithoutDevice, const QString& className,
                  const QString& accessibleName);

    // Called last by each display's constructor, once its state is ready for ticks.
    void StartTimer(int periodMs);
    // One tick's drawing on the picture; returns the client rectangle it changed.
    virtual QRect Step() = 0;

    // The rectangle a line of `penWidth` pixels between the two points may touch.
    static QRect LineBounds(int x1, int y1, int x2, int y2, int penWidth);

    void paintEvent(QPaintEvent* event) override;

    QImage picture_;

  private:
    bool animating_ = false;
};
