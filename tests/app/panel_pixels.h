#pragma once
// Pixel helpers for the panel and button tests: pictures compared as 32-bit RGB images.
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QWidget>

inline QImage AsRgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

inline QImage Shot(QWidget& widget) {
    return AsRgb(widget.grab().toImage());
}

// True when `shot` shows the part `part` of `picture` with its top-left corner at `at`.
inline bool ShowsPicture(const QImage& shot, QPoint at, const QImage& picture, QRect part) {
    const QImage expected = AsRgb(picture);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (shot.pixel(at.x() + x - part.left(), at.y() + y - part.top()) !=
                expected.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

inline bool ShowsPicture(const QImage& shot, QPoint at, const QImage& picture) {
    return ShowsPicture(shot, at, picture, picture.rect());
}

inline QImage Resource(const QString& path) {
    return QImage(path);
}

inline QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}
