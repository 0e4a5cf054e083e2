/*
 * Animates the star. Each Step erases the oldest ring slot, may pick a new colour or new speeds,
 * moves the four end coordinates, stores the moved segment in that slot, draws it and advances the
 * ring index. Fit has to come before the first Step, because until then the area is 0 by 0 and
 * Move never moves a coordinate. Every segment is drawn together with its three mirror images
 * about the area's centre lines.
 */
#include "visuals/star_shape.h"

#include <QPainter>
#include <algorithm>

#include "platform/core/random_generator.h"
#include "visuals/display_colours.h"

namespace {

int16_t RandomDelta(RandomGenerator& random) {
    // Half of kMaxSpeed is subtracted from the random value, so deltas can run in both directions.
    return static_cast<int16_t>(static_cast<int>(random.Random(StarShape::kMaxSpeed)) -
                                StarShape::kMaxSpeed / 2);
}

}  // namespace

StarShape::StarShape(int segmentCount, RandomGenerator& random)
    : random_(random),
      segmentCount_(static_cast<int16_t>(std::clamp(segmentCount, 1, kMostSegments))),
      colour_(DisplayColours::RandomLineColour(random)) {}

void StarShape::Fit(int areaWidth, int areaHeight) {
    areaWidth_ = static_cast<int16_t>(areaWidth);
    areaHeight_ = static_cast<int16_t>(areaHeight);
    const auto cx = static_cast<int16_t>(areaWidth / 2);
    const auto cy = static_cast<int16_t>(areaHeight / 2);
    segments_.fill(StarSegment{cx, cy, cx, cy, 0});
    // The current colour is kept: a black moving segment would draw nothing until the first
    // colour change.
    x1_ = x2_ = cx;
    y1_ = y2_ = cy;
}

StarSegment StarShape::Moving() const {
    return {x1_, y1_, x2_, y2_, colour_};
}

void StarShape::Move(int16_t& coordinate, int16_t& delta, int limit) {
    const int moved = coordinate + delta;
    // A move that would leave 1..limit only reverses the delta: coordinate 409 with delta 3 and
    // limit 410 stays at 409, then moves to 406 on the next step.
    if (moved <= 0 || moved > limit) {
        delta = static_cast<int16_t>(-delta);
    } else {
        coordinate = static_cast<int16_t>(moved);
    }
}

QRect StarShape::Step(QPainter& painter) {
    // The slot is erased before it is overwritten below, because erasing redraws its stored end
    // points in black. The segment erased here was written segmentCount_ steps earlier.
    QRect changed = EraseSegment(painter, ringIndex_);
    // The countdown starts at kColourSteps and drops after each step, so the first colour lasts 8
    // steps and then changes on every 8th step.
    if (colourCountdown_ < 0) {
        colourCountdown_ = kColourSteps;
        colour_ = DisplayColours::RandomLineColour(random_);
    }
    if (speedCountdown_ == 0) {
        dx1_ = RandomDelta(random_);
        dx2_ = RandomDelta(random_);
        dy1_ = RandomDelta(random_);
        dy2_ = RandomDelta(random_);
        // The number of steps until new speeds is always even: a random value of 3 keeps these
        // deltas for 8 steps.
        speedCountdown_ = static_cast<int16_t>((random_.Random(10) + 1) * 2);
    }
    Move(x1_, dx1_, areaWidth_);
    Move(x2_, dx2_, areaWidth_);
    Move(y1_, dy1_, areaHeight_);
    Move(y2_, dy2_, areaHeight_);
    segments_[ringIndex_ - 1] = Moving();
    changed |= DrawSegment(painter, ringIndex_);
    // Wrapping from segmentCount_ back to 1 makes the slots a ring.
    ringIndex_ = static_cast<int16_t>(ringIndex_ == segmentCount_ ? 1 : ringIndex_ + 1);
    --colourCountdown_;
    --speedCountdown_;
    return changed;
}

void StarShape::Paint(QPainter& painter) {
    for (int slot = 1; slot <= segmentCount_; ++slot) {
        DrawSegment(painter, slot);
    }
}

QRect StarShape::DrawSegment(QPainter& painter, int slot) {
    return DrawMirrored(painter, Segment(slot), Segment(slot).colour);
}

QRect StarShape::EraseSegment(QPainter& painter, int slot) {
    return DrawMirrored(painter, Segment(slot), DisplayColours::kBackground);
}

QRect StarShape::DrawMirrored(QPainter& painter, const StarSegment& s, uint32_t colour) const {
    painter.setPen(QPen(DisplayColours::PenColour(colour), 1));
    const int w = areaWidth_;
    const int h = areaHeight_;
    painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    // The mirror images use w - x and h - y, so the axes lie at w/2 and h/2, where Fit puts the
    // centre.
    painter.drawLine(w - s.x1, s.y1, w - s.x2, s.y2);
    painter.drawLine(s.x1, h - s.y1, s.x2, h - s.y2);
    painter.drawLine(w - s.x1, h - s.y1, w - s.x2, h - s.y2);
    // The four images are symmetric about the centre, so their bounds are the first line's
    // bounds and their mirror images.
    const QRect first = QRect(QPoint(std::min(s.x1, s.x2), std::min(s.y1, s.y2)),
                              QPoint(std::max(s.x1, s.x2), std::max(s.y1, s.y2)));
    const QRect mirrored(QPoint(w - first.right(), h - first.bottom()),
                         QPoint(w - first.left(), h - first.top()));
    // One pixel is added on each side for the pen. With w 412 and h 233, a first line
    // (10,20)-(30,40) mirrors to (382,193)-(402,213), and the result is (9,19)-(403,214).
    return (first | mirrored).adjusted(-1, -1, 1, 1);
}
