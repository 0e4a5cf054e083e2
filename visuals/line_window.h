#pragma once
// "&Lines": one random line every 100 ms; after 400 lines the window is cleared and starts again.
#include "visuals/display_window.h"

class LineWindow : public DisplayWindow {
  public:
    static constexpr int kPeriodMs = 100;
    static constexpr int kLinesBeforeClearing = 400;
    static constexpr int kPenWidth = 2;

    LineWindow(QWidget* parent, bool stoppedWithoutDevice);

    // Lines drawn since the last clearing; counted across windows for the whole run.
    static int& LinesSinceClearing();

  protected:
    QRect Step() override;
};
