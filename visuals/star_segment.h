#pragma once
// One line of a display: two end points in client coordinates and the colour it is drawn in
// (0xRRGGBB).
#include <cstdint>

struct StarSegment {
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    uint32_t colour = 0;

    bool operator==(const StarSegment&) const = default;
};
