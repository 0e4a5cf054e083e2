#pragma once
// The picture shown while the player starts: a caption-less pop-up with a thin border, placed by
// the player window relative to its own position, closed by the player's first timer tick.
#include <QPixmap>
#include <QWidget>

class SplashWindow : public QWidget {
  public:
    static constexpr int kOuterWidth = 237;
    static constexpr int kOuterHeight = 187;
    static constexpr int kPictureWidth = 236;
    static constexpr int kPictureHeight = 186;

    // `x`, `y`: screen position of the outer top-left corner.
    SplashWindow(int x, int y, QWidget* parent = nullptr);

    // How long the player keeps the splash up after its first tick, so that it is seen at all.
    static constexpr unsigned long kLingerMs = 100;
    // Waits kLingerMs, or does what SetLinger installed (tests wait for nothing).
    static void Linger();
    using LingerFunction = void (*)(unsigned long ms);
    // Returns the one it replaces.
    static LingerFunction SetLinger(LingerFunction linger);

    // Shows in the normal state and paints at once.
    void ShowNow();

    const QPixmap& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
};
