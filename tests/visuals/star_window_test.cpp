// The star display: its place, the black start with every segment at the centre, the first
// segments that the generator's numbers give, the ring of 85 and the colour every eight steps.
#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "display_pixels.h"
#include "platform/core/random_generator.h"
#include "platform/window_timers.h"
#include "visuals/star_shape.h"
#include "visuals/star_window.h"

namespace {

TEST(StarWindow, OpensBlackInItsPlaceWithEverySegmentAtTheCentre) {
    ManualTimers timers;
    struct Case {
        bool stoppedWithoutDevice;
        QRect place;
    };
    for (const Case& c :
         {Case{true, QRect(29, 103, 412, 233)}, Case{false, QRect(29, 156, 412, 180)}}) {
        StarWindow star(nullptr, c.stoppedWithoutDevice);
        EXPECT_EQ(star.geometry(), c.place);
        EXPECT_EQ(star.objectName(), "StarWindow");
        EXPECT_EQ(timers.PeriodOf(&star, StarWindow::kTimer), 20);
        EXPECT_EQ(star.ClientSize(), c.place.size() - QSize(2, 2));
        EXPECT_EQ(LitPixels(star.Picture()), 0);
        const auto cx = static_cast<int16_t>(c.place.width() / 2);
        const auto cy = static_cast<int16_t>(c.place.height() / 2);
        ASSERT_EQ(star.Shape().SegmentCount(), 85);
        for (int slot = 1; slot <= 85; ++slot) {
            EXPECT_EQ(star.Shape().Segment(slot), (StarSegment{cx, cy, cx, cy, 0})) << slot;
        }
        EXPECT_EQ(star.Shape().Moving().x1, cx);
        EXPECT_EQ(star.Shape().Moving().y2, cy);
    }
}

TEST(StarWindow, FirstStepsDrawTheSegmentsTheGeneratorGives) {
    ManualTimers timers;
    RandomGenerator::Program().SetSeed(0);
    StarWindow star(nullptr, false);  // draws the first colour: 0, 8, 220
    // Speeds from the next numbers: dx1 -3, dx2 -3, dy1 +1, dy2 -2 for 8 steps; the colour
    // changes at step 9.
    const StarSegment expected[] = {
        {203, 91, 203, 88, 0x0008DC}, {200, 92, 200, 86, 0x0008DC},  {197, 93, 197, 84, 0x0008DC},
        {194, 94, 194, 82, 0x0008DC}, {192, 89, 193, 81, 0x0008DC},  {190, 84, 192, 80, 0x0008DC},
        {193, 81, 187, 84, 0x0008DC}, {196, 78, 182, 88, 0x0008DC},  {199, 75, 177, 92, 0xC653B2},
        {202, 72, 172, 96, 0xC653B2}, {205, 69, 167, 100, 0xC653B2},
    };
    for (int step = 1; step <= 11; ++step) {
        timers.Tick(&star, StarWindow::kTimer);
        EXPECT_EQ(star.Shape().Segment(step), expected[step - 1]) << "step " << step;
    }
    // The first segment and its three mirror images (area 412 x 180), drawn from their start.
    RandomGenerator::Program().SetSeed(0);
    StarWindow first(nullptr, false);
    timers.Tick(&first, StarWindow::kTimer);
    for (const QPoint p : {QPoint(203, 91), QPoint(412 - 203, 91), QPoint(203, 180 - 91),
                           QPoint(412 - 203, 180 - 91)}) {
        EXPECT_EQ(PixelAt(first.Picture(), p.x(), p.y()), 0x0008DCu) << p.x() << "," << p.y();
    }
}

// Records which slots a step erases and draws.
class RecordingStar : public StarShape {
  public:
    using StarShape::StarShape;
    QRect DrawSegment(QPainter& painter, int slot) override {
        drawn.push_back(slot);
        return StarShape::DrawSegment(painter, slot);
    }
    QRect EraseSegment(QPainter& painter, int slot) override {
        erased.push_back(slot);
        return StarShape::EraseSegment(painter, slot);
    }
    std::vector<int> drawn, erased;
};

TEST(StarShape, EachStepErasesTheOldestSlotAndDrawsItAnewRoundTheRing) {
    RandomGenerator random;
    RecordingStar star(200, random);  // cut to 85
    ASSERT_EQ(star.SegmentCount(), StarShape::kMostSegments);
    star.Fit(412, 180);
    QImage picture(410, 178, QImage::Format_RGB32);
    picture.fill(0);
    QPainter painter(&picture);
    for (int step = 0; step < 85; ++step) {
        star.Step(painter);
    }
    // Eight steps to a colour: slot k holds step k's segment.
    for (int slot = 1; slot <= 85; ++slot) {
        const int firstOfItsColour = (slot - 1) / 8 * 8 + 1;
        EXPECT_EQ(star.Segment(slot).colour, star.Segment(firstOfItsColour).colour) << slot;
    }
    EXPECT_NE(star.Segment(8).colour, star.Segment(9).colour);
    for (int step = 0; step < 85 + 3; ++step) {
        star.Step(painter);
    }
    ASSERT_EQ(star.drawn.size(), 173u);
    for (size_t i = 0; i < star.drawn.size(); ++i) {
        const int slot = static_cast<int>(i % 85) + 1;
        EXPECT_EQ(star.erased[i], slot);
        EXPECT_EQ(star.drawn[i], slot);
    }
    EXPECT_EQ(star.RingIndex(), 4);
}

TEST(StarShape, EndPointsStayInsideTheAreaAndTheStarNeverDrawsBlack) {
    RandomGenerator random;
    random.SetSeed(12345);
    StarShape star(85, random);
    star.Fit(7, 5);  // small enough that the points bounce all the time
    QImage picture(7, 5, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int step = 0; step < 2000; ++step) {
        star.Step(painter);
        const StarSegment s = star.Moving();
        ASSERT_TRUE(s.x1 >= 1 && s.x1 <= 7 && s.x2 >= 1 && s.x2 <= 7) << step;
        ASSERT_TRUE(s.y1 >= 1 && s.y1 <= 5 && s.y2 >= 1 && s.y2 <= 5) << step;
        ASSERT_NE(s.colour, 0u);
    }
}

}  // namespace
