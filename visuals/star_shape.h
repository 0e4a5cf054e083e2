#pragma once
// The star display's object: a ring of stored segments, one moving segment whose end points
// bounce inside the drawing area, and four mirror images of every segment. A step erases the
// oldest stored segment and draws the new one, so the star is a trail of the last 85 positions.
#include <QRect>
#include <array>
#include <cstdint>

#include "visuals/star_segment.h"

class QPainter;
class RandomGenerator;

class StarShape {
  public:
    static constexpr int kMostSegments = 85;
    static constexpr int kMaxSpeed = 10;
    static constexpr int kColourSteps = 7;

    // A request above kMostSegments gets kMostSegments; the colour starts random.
    StarShape(int segmentCount, RandomGenerator& random);
    virtual ~StarShape() = default;
    StarShape(const StarShape&) = delete;
    StarShape& operator=(const StarShape&) = delete;

    // Takes the drawing area's size and collapses every segment to its centre in black.
    void Fit(int areaWidth, int areaHeight);
    // One step; returns the rectangle it drew in.
    QRect Step(QPainter& painter);
    // Draws every stored segment in its colour.
    void Paint(QPainter& painter);

    // `slot` is 1-based, as `ringIndex`. Both return the rectangle they drew in.
    virtual QRect DrawSegment(QPainter& painter, int slot);
    virtual QRect EraseSegment(QPainter& painter, int slot);

    int SegmentCount() const { return segmentCount_; }
    const StarSegment& Segment(int slot) const { return segments_[slot - 1]; }
    // The moving segment's end points with the current colour.
    StarSegment Moving() const;
    int RingIndex() const { return ringIndex_; }

  private:
    QRect DrawMirrored(QPainter& painter, const StarSegment& segment, uint32_t colour) const;
    // Moves one coordinate by `delta` unless that leaves 1..limit, when the delta turns round.
    static void Move(int16_t& coordinate, int16_t& delta, int limit);

    RandomGenerator& random_;
    std::array<StarSegment, kMostSegments> segments_{};
    int16_t segmentCount_;
    int16_t areaWidth_ = 0;
    int16_t areaHeight_ = 0;
    int16_t x1_ = 0;
    int16_t y1_ = 0;
    int16_t x2_ = 0;
    int16_t y2_ = 0;
    int16_t colourCountdown_ = kColourSteps;
    int16_t speedCountdown_ = 0;
    int16_t dx1_ = 0;
    int16_t dy1_ = 0;
    int16_t dx2_ = 0;
    int16_t dy2_ = 0;
    int16_t ringIndex_ = 1;
    uint32_t colour_;
};
