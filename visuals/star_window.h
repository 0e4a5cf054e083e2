#pragma once
// "Sta&r": a mirrored star of moving line segments on black, one step every 20 ms.
#include "visuals/display_window.h"
#include "visuals/star_shape.h"

class StarWindow : public DisplayWindow {
  public:
    static constexpr int kPeriodMs = 20;

    StarWindow(QWidget* parent, bool stoppedWithoutDevice);

    const StarShape& Shape() const { return shape_; }

  protected:
    QRect Step() override;

  private:
    StarShape shape_;
};
