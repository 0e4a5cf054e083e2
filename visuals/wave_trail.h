#pragma once
// The wave display's trail: the last 100 lines, each a moved copy of the one before, drawn by
// XOR so that drawing a line again removes it. The trail and its four velocities live for the
// whole run, so the wave goes on at the speeds it had when it was last closed.
#include <array>
#include <cstdint>
#include <functional>

#include "visuals/star_segment.h"

class RandomGenerator;

struct WaveTrail {
    static constexpr int kSlots = 100;
    static constexpr int kMinSpeed = 3;
    static constexpr int kSpeeds = 12;  // a bounce gives a speed of 3 to 14

    // XORs one line onto the picture.
    using DrawLine = std::function<void(const StarSegment&)>;

    // The program's trail.
    static WaveTrail& Program();

    // A new window: the trail starts again at slot 0 with every slot empty (x1 of -1).
    void Reset();
    // One step inside a client area of `width` x `height`.
    void Step(int width, int height, RandomGenerator& random, const DrawLine& draw);

    std::array<StarSegment, kSlots> lines{};
    int16_t index = 0;
    bool wrapped = false;
    int16_t vx1 = 4;
    int16_t vy1 = 10;
    int16_t vx2 = 3;
    int16_t vy2 = 9;

  private:
    // Whether a slot's line is on the picture: only such a line may be drawn again to remove it.
    // Slot 0 of a new window still holds the last window's line, which this picture never had.
    std::array<bool, kSlots> shown_{};
};
