#pragma once
// Reading the displays' pictures in tests.
#include <QImage>
#include <QRect>

inline QRgb PixelAt(const QImage& picture, int x, int y) {
    return picture.pixel(x, y) & 0xFFFFFF;
}

// Pixels that are not black, outside `except` when given.
inline int LitPixels(const QImage& picture, const QRect& except = QRect()) {
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (PixelAt(picture, x, y) != 0 && !except.contains(x, y)) {
                ++lit;
            }
        }
    }
    return lit;
}
