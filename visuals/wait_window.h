#pragma once
// "Reading Disk Info...": the pop-up the player shows while it reads a new disc's track table.
#include <QWidget>

class WaitWindow : public QWidget {
  public:
    static constexpr int kOuterWidth = 249;
    static constexpr int kOuterHeight = 71;

    // `x`, `y`: screen position of the outer top-left corner.
    WaitWindow(int x, int y, QWidget* parent = nullptr);

    // Shows in the normal state and paints at once, before the reading blocks the event loop.
    void ShowNow();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

extern const char* const kWaitWindowText;
