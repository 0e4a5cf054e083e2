#include "visuals/wave_trail.h"

#include "platform/core/random_generator.h"
#include "visuals/display_colours.h"

namespace {

// Keeps c + v when it lies in 0..limit; otherwise c stays, v turns round with a new random
// speed, and the line takes a new colour.
void Move(int16_t& c, int16_t& v, int limit, uint32_t& colour, RandomGenerator& random) {
    const int moved = c + v;
    if (moved >= 0 && moved <= limit) {
        c = static_cast<int16_t>(moved);
        return;
    }
    const auto speed =
        static_cast<int16_t>(random.Random(WaveTrail::kSpeeds) + WaveTrail::kMinSpeed);
    v = v > 0 ? static_cast<int16_t>(-speed) : speed;
    colour = DisplayColours::RandomLineColour(random);
}

}  // namespace

WaveTrail& WaveTrail::Program() {
    static WaveTrail trail;
    return trail;
}

void WaveTrail::Reset() {
    index = 0;
    wrapped = false;
    for (StarSegment& slot : lines) {
        slot.x1 = -1;
    }
    shown_.fill(false);
}

void WaveTrail::Step(int width, int height, RandomGenerator& random, const DrawLine& draw) {
    const int previous = index;
    if (index == kSlots - 1) {
        index = 0;
        wrapped = true;
    } else {
        ++index;
    }
    StarSegment& slot = lines[index];
    if (wrapped && shown_[index]) {
        draw(slot);
    }
    slot = lines[previous];
    Move(slot.x1, vx1, width, slot.colour, random);
    Move(slot.y1, vy1, height, slot.colour, random);
    Move(slot.x2, vx2, width, slot.colour, random);
    Move(slot.y2, vy2, height, slot.colour, random);
    // The trail of a run's first window starts from an empty slot in black; XOR in black draws
    // nothing, so such a line takes a colour at once.
    if (DisplayColours::Nearest(slot.colour) == DisplayColours::kBackground) {
        slot.colour = DisplayColours::RandomLineColour(random);
    }
    draw(slot);
    shown_[index] = true;
}
