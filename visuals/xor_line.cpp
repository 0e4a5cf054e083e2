/*
 * XORs a colour onto a one-pixel line with Bresenham's integer algorithm, stepping from one end
 * point to the other.
 */
#include "visuals/xor_line.h"

#include <cstdlib>

void XorLine(QImage& picture, int x1, int y1, int x2, int y2, QRgb colour) {
    const int width = picture.width();
    const int height = picture.height();
    // The row stride is counted in pixels because rows may be padded beyond width pixels.
    const qsizetype stride = picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    auto* pixels = reinterpret_cast<QRgb*>(picture.bits());
    const QRgb flip = colour & 0xFFFFFF;  // the alpha byte of an RGB32 picture stays 0xFF
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Example, from (0,0) to (2,1): dx=2, dy=-1, error=1; this plots (0,0), then (1,1), then
    // (2,1).
    int error = dx + dy;
    for (;;) {
        if (x1 >= 0 && x1 < width && y1 >= 0 && y1 < height) {
            pixels[y1 * stride + x1] ^= flip;
        }
        if (x1 == x2 && y1 == y2) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}
