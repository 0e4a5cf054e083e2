/*
 * Maps an 0xRRGGBB colour to what the current screen depth can show, and draws random line colours
 * that survive that mapping. The depth comes from the primary screen unless a ScopedDepth has set
 * pretendedDepth, which is read on every call to Nearest. RandomLineColour goes through Nearest,
 * so a pretended depth also changes which colours it returns.
 */
#include "visuals/display_colours.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <limits>

#include "platform/core/random_generator.h"

namespace DisplayColours {

namespace {

// Zero means the real screen is asked. ScopedDepth saves and restores this value, so nested scopes
// unwind in order.
int pretendedDepth = 0;

int ScreenDepth() {
    if (pretendedDepth != 0) {
        return pretendedDepth;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the depth is taken as 24, which Nearest treats as true colour and
    // returns unchanged.
    return screen == nullptr ? 24 : screen->depth();
}

// The sixteen colours of a 4-bit screen.
constexpr std::array<QRgb, 16> kSixteenColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

QRgb NearestOfSixteen(QRgb rgb) {
    QRgb best = kSixteenColours[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (const QRgb candidate : kSixteenColours) {
        const int dr = qRed(rgb) - qRed(candidate);
        const int dg = qGreen(rgb) - qGreen(candidate);
        const int db = qBlue(rgb) - qBlue(candidate);
        // Squared distance orders candidates without a square root. Ties keep the earlier table
        // entry because the comparison is strict.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

int Quantised(int value, int levels) {
    // Rounds to the nearest of `levels` steps and scales back to 0..255: 200 with 32 levels gives
    // step (6200+127)/255 = 24, then 24*255/31 = 197.
    const int step = (value * (levels - 1) + 127) / 255;
    return step * 255 / (levels - 1);
}

}  // namespace

QRgb Nearest(QRgb rgb) {
    // Bits above the 24 colour bits are dropped before any comparison or quantising.
    rgb &= 0xFFFFFF;
    const int depth = ScreenDepth();
    if (depth <= 4) {
        return NearestOfSixteen(rgb);
    }
    if (depth <= 16) {
        return static_cast<QRgb>(Quantised(qRed(rgb), 32) << 16 | Quantised(qGreen(rgb), 64) << 8 |
                                 Quantised(qBlue(rgb), 32));
    }
    return rgb;
}

QRgb RandomLineColour(RandomGenerator& random) {
    for (;;) {
        const uint32_t red = random.Random(256);
        const uint32_t green = random.Random(256);
        const uint32_t blue = random.Random(256);
        const QRgb shown = Nearest(red << 16 | green << 8 | blue);
        if (shown != kBackground) {
            return shown;
        }
    }
}

QColor PenColour(uint32_t colour) {
    return QColor::fromRgb(colour & 0xFFFFFF);
}

ScopedDepth::ScopedDepth(int bits) : previous_(pretendedDepth) {
    pretendedDepth = bits;
}

ScopedDepth::~ScopedDepth() {
    pretendedDepth = previous_;
}

}  // namespace DisplayColours
