// The splash and wait pop-ups: their places and sizes, the splash picture under the border, the
// wait window's raised gray panel and its text.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "resources/plavona_resources.h"
#include "visuals/splash_window.h"
#include "visuals/wait_window.h"

namespace {

QImage Grab(QWidget& window) {
    return window.grab().toImage();
}

TEST(SplashWindow, SitsWhereThePlayerPutsItWithItsFixedOuterSize) {
    SplashWindow splash(200, 255);
    splash.ShowNow();
    EXPECT_EQ(splash.pos(), QPoint(200, 255));
    EXPECT_EQ(splash.size(), QSize(237, 187));
    EXPECT_EQ(splash.windowTitle(), "Splash");
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowTitleHint);
}

TEST(SplashWindow, ShowsTheSplashPictureOfTheResources) {
    EnsurePlavonaResources();
    const QImage resource(QStringLiteral(":/bitmaps/SPLASH.png"));
    ASSERT_FALSE(resource.isNull());
    SplashWindow splash(0, 0);
    EXPECT_EQ(splash.Picture().toImage().convertToFormat(QImage::Format_RGB32),
              resource.convertToFormat(QImage::Format_RGB32));
}

TEST(SplashWindow, ThePictureFillsTheClientAreaAndRunsUnderTheBorder) {
    SplashWindow splash(0, 0);
    ASSERT_FALSE(splash.Picture().isNull());
    const QImage shown = Grab(splash);
    const QImage picture = splash.Picture().toImage();
    // Client pixel (x, y) is picture pixel (x, y), one pixel in from the outer edge.
    for (const QPoint p : {QPoint(0, 0), QPoint(117, 92), QPoint(234, 184)}) {
        EXPECT_EQ(shown.pixelColor(p + QPoint(1, 1)), picture.pixelColor(p))
            << p.x() << "," << p.y();
    }
    // The border is drawn over the picture's last row and column.
    EXPECT_EQ(shown.pixelColor(236, 100), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(100, 186), QColor(Qt::black));
}

TEST(WaitWindow, ShowsARaisedGrayPanelWithItsText) {
    WaitWindow wait(10, 20);
    wait.ShowNow();
    EXPECT_EQ(wait.pos(), QPoint(10, 20));
    EXPECT_EQ(wait.size(), QSize(249, 71));
    EXPECT_EQ(wait.windowTitle(), "Wait");
    const QImage shown = Grab(wait);
    // Client (x, y) is at (x + 1, y + 1): gray inside, light edge top-left, black bottom-right.
    EXPECT_EQ(shown.pixelColor(1 + 10, 1 + 5), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(1 + 1, 1 + 30), QColor(192, 192, 192));
    EXPECT_EQ(shown.pixelColor(1 + 30, 1 + 1), QColor(192, 192, 192));
    const int right = 247, bottom = 69;
    EXPECT_EQ(shown.pixelColor(1 + right - 2, 1 + 30), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(1 + 30, 1 + bottom - 1), QColor(Qt::black));

    // The text starts at (78, 28): its first column holds dark pixels, the gray before it none.
    const QFontMetrics metrics(wait.font());
    bool inkInText = false;
    for (int x = 78; x < 78 + metrics.horizontalAdvance("Reading") && !inkInText; ++x) {
        for (int y = 28; y < 28 + metrics.height(); ++y) {
            inkInText |= shown.pixelColor(1 + x, 1 + y).lightness() < 64;
        }
    }
    EXPECT_TRUE(inkInText);
    EXPECT_STREQ(kWaitWindowText, "Reading Disk Info...");
}

}  // namespace
