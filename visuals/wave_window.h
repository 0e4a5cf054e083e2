#pragma once
// "&Wave": a bouncing trail of 100 lines drawn by XOR. Its timer asks for 2 ms; each tick is ten
// steps of the trail, however often the platform can deliver the ticks.
#include "visuals/display_window.h"

class WaveWindow : public DisplayWindow {
  public:
    static constexpr int kPeriodMs = 2;
    static constexpr int kStepsPerTick = 10;

    // Seeds the program's random generator from the time of day and starts the program's trail
    // again.
    WaveWindow(QWidget* parent, bool stoppedWithoutDevice);

  protected:
    QRect Step() override;
};
