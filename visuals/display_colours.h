#pragma once
// The colours of the star, wave and line displays: three random bytes, taken as the screen can
// show them, and never the black the displays are painted on (a line in the background colour
// would be invisible, and an XOR line in black draws nothing).
#include <QColor>

#include "visuals/star_segment.h"

class RandomGenerator;

namespace DisplayColours {

constexpr QRgb kBackground = 0x000000;

// The nearest colour a screen of the current depth shows for `rgb` (0xRRGGBB): itself on a
// true-colour screen, 5-6-5 bits on a 16-bit one, the sixteen standard colours on a 4-bit one.
QRgb Nearest(QRgb rgb);

// Red, green and blue drawn in that order, drawn again while the nearest colour is the
// background; the nearest colour is returned.
QRgb RandomLineColour(RandomGenerator& random);

QColor PenColour(uint32_t colour);

// Pretends a screen of `bits` per pixel for as long as it exists (0: the real screen).
class ScopedDepth {
  public:
    explicit ScopedDepth(int bits);
    ~ScopedDepth();
    ScopedDepth(const ScopedDepth&) = delete;
    ScopedDepth& operator=(const ScopedDepth&) = delete;

  private:
    int previous_;
};

}  // namespace DisplayColours
