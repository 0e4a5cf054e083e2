// The wave display: seeding from the time of day, the first lines the generator gives, bounces
// at the edges, the trail of 100 lines across openings, and no line in the background colour.
#include <gtest/gtest.h>

#include <QTime>
#include <cstdlib>
#include <vector>

#include "display_pixels.h"
#include "platform/core/random_generator.h"
#include "platform/window_timers.h"
#include "visuals/display_colours.h"
#include "visuals/wave_trail.h"
#include "visuals/wave_window.h"
#include "visuals/xor_line.h"

namespace {

// The picture the trail's 100 lines give when each is XORed once onto black.
QImage TrailPicture(const WaveTrail& trail, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(0);
    // XOR drawing does not depend on order, so a window's picture equals this one only if every
    // stored line is on it once and every removed line has been XORed away.
    for (const StarSegment& s : trail.lines) {
        XorLine(picture, s.x1, s.y1, s.x2, s.y2, s.colour);
    }
    return picture;
}

TEST(WaveWindow, SeedsTheGeneratorFromTheTimeOfDayAndAsksFor2Ms) {
    ManualTimers timers;
    RandomGenerator::Program().SetSeed(0);
    // Reading the clock before and after construction brackets the moment the seed was taken.
    const QTime before = QTime::currentTime();
    WaveWindow wave(nullptr, true);
    const QTime after = QTime::currentTime();
    EXPECT_EQ(wave.geometry(), QRect(29, 103, 412, 233));
    EXPECT_EQ(wave.objectName(), "WaveWindow");
    EXPECT_EQ(timers.PeriodOf(&wave, WaveWindow::kTimer), 2);
    EXPECT_EQ(LitPixels(wave.Picture()), 0);
    // The seed is unpacked as the hour in bits 8-15, the minute in bits 0-7, the second in bits
    // 24-31 and hundredths in bits 16-23, which are multiplied by 10 to give milliseconds.
    const uint32_t seed = RandomGenerator::Program().Seed();
    const QTime seeded((seed >> 8) & 0xFF, seed & 0xFF, (seed >> 24) & 0xFF,
                       static_cast<int>((seed >> 16) & 0xFF) * 10);
    ASSERT_TRUE(seeded.isValid()) << seed;
    if (before <= after) {  // not across midnight
        // before is rounded down to whole hundredths, because the seed holds no finer time.
        EXPECT_GE(seeded, before.addMSecs(-before.msec() % 10));
        EXPECT_LE(seeded, after);
    }
}

TEST(WaveWindow, FirstTickDrawsTenLinesTheVelocitiesGive) {
    ManualTimers timers;
    WaveTrail::Program() = WaveTrail{};  // as at program start
    WaveWindow wave(nullptr, false);
    // The seed is set after the window exists, so the tick's colour comes from seed 0.
    RandomGenerator::Program().SetSeed(0);
    timers.Tick(&wave, WaveWindow::kTimer);
    const WaveTrail& trail = WaveTrail::Program();
    // One tick makes ten lines, which fill slots 1 to 10 after the empty slot 0.
    EXPECT_EQ(trail.index, 10);
    EXPECT_FALSE(trail.wrapped);
    // From the empty slot 0 (x1 -1, the rest 0) by 4, 10, 3, 9 a step; the black of the empty
    // slot is replaced by the generator's first colour.
    for (int16_t k = 1; k <= 10; ++k) {
        const StarSegment expected{static_cast<int16_t>(4 * k - 1), static_cast<int16_t>(10 * k),
                                   static_cast<int16_t>(3 * k), static_cast<int16_t>(9 * k),
                                   0x0008DC};
        EXPECT_EQ(trail.lines[k], expected) << "slot " << k;
    }
    EXPECT_EQ(PixelAt(wave.Picture(), 3, 10), 0x0008DCu);
    EXPECT_EQ(PixelAt(wave.Picture(), 7, 20), 0x0008DCu);
    // Only the three colour bytes were read; a bounce would also have read a speed and a new
    // colour.
    RandomGenerator afterColour;
    afterColour.SetSeed(0);
    for (int i = 0; i < 3; ++i) {
        afterColour.Random(256);
    }
    EXPECT_EQ(RandomGenerator::Program().Seed(), afterColour.Seed()) << "no bounce yet";
}

TEST(WaveTrail, ACoordinatePastTheEdgeStaysAndBouncesWithANewSpeedAndColour) {
    struct Case {
        const char* name;
        // Member pointers let each case choose which velocity and which coordinate it drives.
        int16_t WaveTrail::*velocity;
        int16_t StarSegment::*coordinate;
        int16_t start, speed;
        int16_t expectedCoordinate;
        int expectedSign;  // 0: no bounce, the speed is kept
    };
    const Case cases[] = {
        {"x1 past the right edge", &WaveTrail::vx1, &StarSegment::x1, 408, 4, 408, -1},
        {"x1 onto the right edge", &WaveTrail::vx1, &StarSegment::x1, 406, 4, 410, 0},
        {"y1 past the top", &WaveTrail::vy1, &StarSegment::y1, 2, -5, 2, +1},
        {"x2 onto the left edge", &WaveTrail::vx2, &StarSegment::x2, 5, -5, 0, 0},
        {"y2 past the bottom", &WaveTrail::vy2, &StarSegment::y2, 175, 9, 175, -1},
        {"an empty slot's x1 at speed 0", &WaveTrail::vx1, &StarSegment::x1, -1, 0, -1, +1},
    };
    for (const Case& c : cases) {
        WaveTrail trail;
        trail.Reset();
        // With every other speed at zero, only the case's coordinate moves; lines[0] is the line
        // Step starts from.
        trail.vx1 = trail.vy1 = trail.vx2 = trail.vy2 = 0;
        trail.lines[0] = {100, 50, 100, 50, 0xFF0000};
        trail.lines[0].*c.coordinate = c.start;
        trail.*c.velocity = c.speed;
        RandomGenerator random;
        random.SetSeed(77);
        RandomGenerator expectedRandom = random;
        std::vector<StarSegment> drawn;
        // For example, x1 at 408 with speed 4 would reach 412, past 410, so it stays at 408 and
        // bounces; 406 + 4 lands on 410 and is kept.
        trail.Step(410, 178, random, [&](const StarSegment& s) { drawn.push_back(s); });

        ASSERT_EQ(drawn.size(), 1u) << c.name;
        EXPECT_EQ(drawn[0], trail.lines[1]) << c.name;
        EXPECT_EQ(trail.lines[1].*c.coordinate, c.expectedCoordinate) << c.name;
        if (c.expectedSign == 0) {
            EXPECT_EQ(trail.*c.velocity, c.speed) << c.name;
            EXPECT_EQ(trail.lines[1].colour, 0xFF0000u) << c.name;
            EXPECT_EQ(random.Seed(), expectedRandom.Seed()) << c.name;
            continue;
        }
        // A bounce reads a number below 12 and adds 3, giving a speed from 3 to 14, and then reads
        // a new colour, in that order.
        const int speed = static_cast<int>(expectedRandom.Random(12)) + 3;
        EXPECT_EQ(trail.*c.velocity, c.expectedSign * speed) << c.name;
        EXPECT_GE(speed, 3);
        EXPECT_LE(speed, 14);
        EXPECT_EQ(trail.lines[1].colour, DisplayColours::RandomLineColour(expectedRandom))
            << c.name;
        EXPECT_EQ(random.Seed(), expectedRandom.Seed()) << c.name;
    }
}

TEST(WaveWindow, OnceFullEveryNewLineRemovesTheOldestAlsoInALaterWindow) {
    ManualTimers timers;
    WaveTrail::Program() = WaveTrail{};
    int16_t speedsAtClose[4] = {};
    {
        WaveWindow wave(nullptr, false);
        RandomGenerator::Program().SetSeed(99);
        // Ten ticks of ten lines each give 100 lines, exactly enough to fill the trail.
        timers.Tick(&wave, WaveWindow::kTimer, 10);  // exactly the 100 lines
        EXPECT_TRUE(WaveTrail::Program().wrapped);
        EXPECT_EQ(wave.Picture(), TrailPicture(WaveTrail::Program(), wave.ClientSize()));
        // After 70 more lines the picture must show only the last 100.
        timers.Tick(&wave, WaveWindow::kTimer, 7);  // 70 more: as many removed as drawn
        EXPECT_EQ(wave.Picture(), TrailPicture(WaveTrail::Program(), wave.ClientSize()));
        const WaveTrail& t = WaveTrail::Program();
        speedsAtClose[0] = t.vx1, speedsAtClose[1] = t.vy1, speedsAtClose[2] = t.vx2,
        speedsAtClose[3] = t.vy2;
    }
    // A new window starts an empty trail at the speeds the last one left.
    WaveWindow again(nullptr, true);
    const WaveTrail& t = WaveTrail::Program();
    EXPECT_EQ(t.index, 0);
    EXPECT_FALSE(t.wrapped);
    EXPECT_EQ((std::vector<int16_t>{t.vx1, t.vy1, t.vx2, t.vy2}),
              (std::vector<int16_t>(speedsAtClose, speedsAtClose + 4)));
    for (const StarSegment& s : t.lines) {
        EXPECT_EQ(s.x1, -1);
    }
    // 230 lines wrap this window's trail again, so its removals start at slot 0.
    timers.Tick(&again, WaveWindow::kTimer, 23);
    EXPECT_EQ(again.Picture(), TrailPicture(WaveTrail::Program(), again.ClientSize()))
        << "the last window's line in slot 0 was never on this picture";
}

TEST(WaveTrail, OnASixteenColourScreenNoLineIsDrawnInBlack) {
    const DisplayColours::ScopedDepth sixteenColours(4);
    WaveTrail trail;
    trail.Reset();
    RandomGenerator random;
    random.SetSeed(4242);
    int lines = 0;
    for (int step = 0; step < 3000; ++step) {
        // The small 30 x 20 area makes the ends bounce often, and each bounce picks a new colour.
        trail.Step(30, 20, random, [&](const StarSegment& s) {
            ++lines;
            ASSERT_NE(s.colour, DisplayColours::kBackground);
            ASSERT_EQ(DisplayColours::Nearest(s.colour), s.colour) << "one of the sixteen";
        });
    }
    EXPECT_EQ(lines, 3000 + 2900);  // every step draws one; once full it also removes one
}

}  // namespace

namespace {

TEST(XorLine, DrawsEveryStepBetweenTheEndsAndRemovesItselfWhenDrawnAgain) {
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(0x000000);
    picture.setPixel(3, 1, 0xFF0000FF);  // something already there
    XorLine(picture, 1, 1, 7, 4, 0x00FF00);
    // A shallow line: one pixel in each column 1 to 7, at most half a pixel off the true line.
    EXPECT_EQ(LitPixels(picture), 8);
    for (int x = 1; x <= 7; ++x) {
        int inColumn = 0;
        for (int y = 0; y < 8; ++y) {
            if (PixelAt(picture, x, y) == 0x00FF00u) {
                ++inColumn;
                // The true line is y = 1 + (x - 1) / 2; doubling it gives 2y = 2 + (x - 1), so a
                // difference of at most 1 means at most half a pixel off the line.
                EXPECT_LE(std::abs(2 * y - (2 + (x - 1))), 1) << x << "," << y;
            }
        }
        EXPECT_EQ(inColumn, 1) << x;
    }
    EXPECT_EQ(PixelAt(picture, 1, 1), 0x00FF00u);
    EXPECT_EQ(PixelAt(picture, 7, 4), 0x00FF00u);
    // The line did not touch (3, 1), so its earlier colour is still there.
    EXPECT_EQ(PixelAt(picture, 3, 1), 0x0000FFu);
    XorLine(picture, 7, 4, 1, 1, 0x00FF00);  // the other way round differs: XOR shows where
    XorLine(picture, 1, 1, 7, 4, 0x00FF00);
    XorLine(picture, 7, 4, 1, 1, 0x00FF00);
    // The line is drawn twice in each direction, so every pixel it covers is toggled an even
    // number of times and only the earlier pixel stays lit.
    EXPECT_EQ(LitPixels(picture), 1);
    EXPECT_EQ(picture.pixel(3, 1), 0xFF0000FFu) << "the alpha byte stays opaque";
}

TEST(XorLine, SkipsWhatLiesOutsideThePicture) {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(0);
    // The line runs from x = -1 to x = 10 in a picture 10 wide, so only x = 0 to 9 are drawn,
    // which is 10 pixels.
    XorLine(picture, -1, 5, 10, 5, 0x123456);  // from one edge past the other
    // This line lies wholly to the left of the picture and adds nothing.
    XorLine(picture, -50, -50, -5, 200, 0x123456);
    EXPECT_EQ(LitPixels(picture), 10);
}

}  // namespace
