// The line display: the first lines the generator gives, the clearing after 400 lines, the
// colours a screen can show, and the message when no timer is left (for all three displays).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "display_pixels.h"
#include "platform/core/random_generator.h"
#include "platform/message_box.h"
#include "platform/window_timers.h"
#include "visuals/display_colours.h"
#include "visuals/line_window.h"
#include "visuals/star_window.h"
#include "visuals/wave_window.h"

namespace {

TEST(LineWindow, DrawsTwoPixelLinesWhereTheGeneratorSays) {
    ManualTimers timers;
    // LinesSinceClearing is one count shared by every LineWindow, so each test zeroes it before
    // building a window; otherwise lines from an earlier test would shift where the clearing
    // happens.
    LineWindow::LinesSinceClearing() = 0;
    LineWindow lines(nullptr, false);
    EXPECT_EQ(lines.objectName(), "LineWindow");
    EXPECT_EQ(timers.PeriodOf(&lines, LineWindow::kTimer), 100);
    EXPECT_EQ(LitPixels(lines.Picture()), 0);
    // Seeding after the window exists ties the first tick's colour and end points to seed 0,
    // whatever the constructor did with the generator.
    RandomGenerator::Program().SetSeed(0);
    timers.Tick(&lines, LineWindow::kTimer);
    // Colour 0, 8, 220, then (83, 48) to (275, 56) in the 410 x 178 client area.
    EXPECT_EQ(PixelAt(lines.Picture(), 83, 48), 0x0008DCu);
    // (179, 52) is the midpoint of (83, 48) and (275, 56), so the line is filled between its ends
    // and not only at them.
    EXPECT_EQ(PixelAt(lines.Picture(), 179, 52), 0x0008DCu);
    EXPECT_EQ(PixelAt(lines.Picture(), 275, 56), 0x0008DCu);
    // The rectangle is the line's box grown by two pixels on each side; nothing lit may lie
    // outside it, so the tick drew only this one line.
    EXPECT_EQ(LitPixels(lines.Picture(), QRect(QPoint(81, 46), QPoint(277, 58))), 0);
    // 192 is the horizontal run 275 - 83; a line two pixels wide lights at least twice that many
    // pixels.
    EXPECT_GE(LitPixels(lines.Picture()), 2 * 192);  // two pixels wide
    timers.Tick(&lines, LineWindow::kTimer);
    EXPECT_EQ(PixelAt(lines.Picture(), 33, 84), 0x295F6Cu);
    EXPECT_EQ(LineWindow::LinesSinceClearing(), 2);
}

TEST(LineWindow, ClearsAfter400LinesCountedAcrossWindows) {
    ManualTimers timers;
    LineWindow::LinesSinceClearing() = 0;
    RandomGenerator::Program().SetSeed(5);
    {
        LineWindow first(nullptr, false);
        // These 150 lines are drawn in a window that is then destroyed, yet they still count
        // towards the 400 because the count is shared.
        timers.Tick(&first, LineWindow::kTimer, 150);
    }
    LineWindow lines(nullptr, false);
    EXPECT_EQ(LitPixels(lines.Picture()), 0) << "a new window starts black";
    // 150 + 250 brings the count to exactly 400, and the picture is not cleared yet.
    timers.Tick(&lines, LineWindow::kTimer, 250);
    EXPECT_EQ(LineWindow::LinesSinceClearing(), 400);
    const int litBefore = LitPixels(lines.Picture());

    // The next line: what the generator will give for it.
    RandomGenerator next = RandomGenerator::Program();
    DisplayColours::RandomLineColour(next);
    const int x1 = static_cast<int>(next.Random(410)), y1 = static_cast<int>(next.Random(178));
    const int x2 = static_cast<int>(next.Random(410)), y2 = static_cast<int>(next.Random(178));
    // The 401st line clears the picture before it is drawn, so the count starts again at 1.
    timers.Tick(&lines, LineWindow::kTimer);
    EXPECT_EQ(LineWindow::LinesSinceClearing(), 1);
    // This is the new line's bounding box, grown by 2 to cover its width; after the clearing,
    // every lit pixel must lie inside it.
    const QRect lastLine = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                                 QPoint(std::max(x1, x2), std::max(y1, y2)))
                               .adjusted(-2, -2, 2, 2);
    EXPECT_GT(litBefore, 10 * LitPixels(lines.Picture()));
    EXPECT_EQ(LitPixels(lines.Picture(), lastLine), 0);
    // An empty rectangle excludes nothing, so this checks that the new line itself was drawn.
    EXPECT_GT(LitPixels(lines.Picture(), QRect()), 0);
}

TEST(DisplayColours, ADrawThatTheScreenShowsAsBlackIsDrawnAgain) {
    // At depth 4, Nearest maps every colour onto sixteen, so some random draws come out black.
    const DisplayColours::ScopedDepth sixteenColours(4);
    // Find a seed whose first three bytes make a colour a 16-colour screen shows as black.
    RandomGenerator random;
    // Seeds are tried upwards until the first three bytes map to black; the ASSERT ends the search
    // after 100000 seeds.
    for (uint32_t seed = 0;; ++seed) {
        RandomGenerator probe;
        probe.SetSeed(seed);
        const uint32_t r = probe.Random(256), g = probe.Random(256), b = probe.Random(256);
        if (DisplayColours::Nearest(r << 16 | g << 8 | b) == 0) {
            random.SetSeed(seed);
            break;
        }
        ASSERT_LT(seed, 100000u);
    }
    // expected skips the rejected three bytes and redraws until the result is not black;
    // RandomLineColour must return that colour and leave its generator at the same point.
    RandomGenerator expected = random;
    for (int i = 0; i < 3; ++i) {
        expected.Random(256);
    }
    uint32_t r = 0, g = 0, b = 0;
    QRgb second = 0;
    do {
        r = expected.Random(256), g = expected.Random(256), b = expected.Random(256);
        second = DisplayColours::Nearest(r << 16 | g << 8 | b);
    } while (second == 0);
    EXPECT_EQ(DisplayColours::RandomLineColour(random), second);
    EXPECT_EQ(random.Seed(), expected.Seed());
}

TEST(DisplayColours, NearestColourFollowsTheScreenDepth) {
    struct Case {
        int depth;
        QRgb asked, shown;
    };
    // At depth 24 colours pass unchanged, at 16 a dim colour becomes black, and at 4 each maps to
    // one of sixteen; for example, 0x0008DC shows as 0x0000FF.
    const Case cases[] = {
        {24, 0x123456, 0x123456}, {24, 0x000001, 0x000001}, {16, 0x020102, 0x000000},
        {16, 0xFFFFFF, 0xFFFFFF}, {4, 0x0008DC, 0x0000FF},  {4, 0x101010, 0x000000},
        {4, 0xA0A0A0, 0xC0C0C0},  {4, 0x7F0000, 0x800000},
    };
    for (const Case& c : cases) {
        const DisplayColours::ScopedDepth depth(c.depth);
        EXPECT_EQ(DisplayColours::Nearest(c.asked), c.shown) << c.depth << " " << c.asked;
    }
}

TEST(DisplayWindows, WithoutATimerSayThereAreTooManyAndStandStill) {
    using Factory = std::function<std::unique_ptr<DisplayWindow>()>;
    const Factory factories[] = {
        [] { return std::make_unique<StarWindow>(nullptr, false); },
        [] { return std::make_unique<WaveWindow>(nullptr, false); },
        [] { return std::make_unique<LineWindow>(nullptr, false); },
    };
    for (const Factory& make : factories) {
        ManualTimers timers;
        // failCreation makes every timer request fail, so each constructor takes the path for a
        // missing timer.
        timers.failCreation = true;
        // boxes collects each message box that is shown, so its text, caption and style can be
        // checked.
        MessageBoxScript boxes;
        const auto window = make();
        ASSERT_EQ(boxes.shown.size(), 1u) << window->objectName().toStdString();
        EXPECT_EQ(boxes.shown[0].text, "There are too many timers running on your system!");
        EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
        EXPECT_EQ(boxes.shown[0].style, unsigned{MB_ICONSTOP | MB_TASKMODAL});
        // The window neither reports that it is animating nor holds a running timer.
        EXPECT_FALSE(window->Animating());
        EXPECT_FALSE(TimerRunning(window.get(), DisplayWindow::kTimer));
    }
}

}  // namespace
