/*
 * Painting helpers shared by the artwork: a glass gradient behind displays, seven-segment digits
 * with dim ghost segments under the lit ones, round lamps that glow only when given a colour, and
 * brushed metal with a fixed grain. PaintSevenSegment, PaintLamp and PaintBrushedMetal save and
 * restore the painter around their changes to hints, transforms and pens, and PaintGlass only
 * fills, so callers can chain them on one painter.
 */
#include "look.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <array>
#include <cstdint>

namespace {

// Segments in the usual order a..g: top, upper right, lower right, bottom, lower left, upper left,
// middle.
constexpr std::array<uint8_t, 10> kSegmentsOfDigit = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// A hexagon pointed at both ends: the points sit at left and right on the centre line, the flat
// edges t/2 above and below; for left 0, right 10, y 5, t 2 it runs (0,5), (1,4), (9,4), (10,5),
// (9,6), (1,6).
QPolygonF HorizontalSegment(double left, double right, double y, double t) {
    const double h = t / 2;
    return QPolygonF({{left, y},
                      {left + h, y - h},
                      {right - h, y - h},
                      {right, y},
                      {right - h, y + h},
                      {left + h, y + h}});
}

// The same hexagon stood upright, pointed at top and bottom and t wide.
QPolygonF VerticalSegment(double x, double top, double bottom, double t) {
    const double h = t / 2;
    return QPolygonF({{x, top},
                      {x + h, top + h},
                      {x + h, bottom - h},
                      {x, bottom},
                      {x - h, bottom - h},
                      {x - h, top + h}});
}

// Ghost segments get only the solid fill; lit ones first get a translucent halo, whose 1.2 pen
// widens the shape by 0.6 on each side, and then the solid fill over it.
void FillSegment(QPainter& painter, const QPolygonF& shape, bool lit) {
    if (lit) {
        // A soft halo first, as the phosphor glows through the glass.
        QColor halo = look::kDisplayLit;
        halo.setAlpha(70);
        painter.setPen(QPen(halo, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(halo);
        painter.drawPolygon(shape);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit ? look::kDisplayLit : look::kDisplayGhost);
    painter.drawPolygon(shape);
}

}  // namespace

void PaintGlass(QPainter& painter, const QRectF& area) {
    QLinearGradient glass(area.topLeft(), area.bottomLeft());
    glass.setColorAt(0.0, look::kGlassTop);
    // A lighter band at 45 percent gives the glass a highlight before it falls to the plain bottom
    // colour.
    glass.setColorAt(0.45, look::kGlassBottom.lighter(130));
    glass.setColorAt(1.0, look::kGlassBottom);
    painter.fillRect(area, glass);
}

void PaintSevenSegment(QPainter& painter, const QRectF& cell, int digit, double t) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A slight forward lean, as display digits have.
    const QPointF centre = cell.center();
    QTransform lean;
    lean.translate(centre.x(), centre.y());
    lean.shear(-0.08, 0);
    lean.translate(-centre.x(), -centre.y());
    // The shear is made about the cell's centre; passing true combines it with the transform
    // already set, such as the window icon's scale. A point 6 above the centre moves 0.48 to the
    // right, so the tops lean forward.
    painter.setTransform(lean, true);

    // Centre lines sit t/2 inside the cell so the thickness stays within it: a face from 3.5 to
    // 13.5 with t 2.3 gives xl 4.65 and xr 12.35.
    const double xl = cell.left() + t / 2, xr = cell.right() - t / 2;
    const double yt = cell.top() + t / 2, yb = cell.bottom() - t / 2;
    const double ym = (yt + yb) / 2;
    // Trims each segment's ends so neighbours don't touch at the corners.
    const double gap = 0.35;
    // Digit 10 is the colon: two t-by-t squares at 30 and 70 percent of the height, always lit;
    // the painter is restored before returning early.
    if (digit == 10) {
        const double cx = (xl + xr) / 2;
        for (double y : {yt + (yb - yt) * 0.3, yt + (yb - yt) * 0.7}) {
            FillSegment(painter, QPolygonF(QRectF(cx - t / 2, y - t / 2, t, t)), true);
        }
        painter.restore();
        return;
    }
    const std::array<QPolygonF, 7> segments = {
        HorizontalSegment(xl + gap, xr - gap, yt, t), VerticalSegment(xr, yt + gap, ym - gap, t),
        VerticalSegment(xr, ym + gap, yb - gap, t),   HorizontalSegment(xl + gap, xr - gap, yb, t),
        VerticalSegment(xl, ym + gap, yb - gap, t),   VerticalSegment(xl, yt + gap, ym - gap, t),
        HorizontalSegment(xl + gap, xr - gap, ym, t),
    };
    // at() checks the range, so a digit outside 0 to 10 throws instead of reading past the table;
    // bit s of the mask picks segments[s].
    const uint8_t mask = kSegmentsOfDigit.at(digit);
    // Unlit segments go first, so no ghost drawn later covers a lit segment's halo.
    for (int s = 0; s < 7; ++s) {
        if ((mask & (1 << s)) == 0) {
            FillSegment(painter, segments[s], false);
        }
    }
    for (int s = 0; s < 7; ++s) {
        if ((mask & (1 << s)) != 0) {
            FillSegment(painter, segments[s], true);
        }
    }
    painter.restore();
}

void PaintLamp(QPainter& painter, const QPointF& centre, double radius, const QColor* lit) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (lit != nullptr) {
        // The glow reaches 2.2 times the radius, fading from alpha 110 at the centre to nothing at
        // its edge.
        QRadialGradient halo(centre, radius * 2.2);
        QColor glow = *lit;
        glow.setAlpha(110);
        halo.setColorAt(0.0, glow);
        glow.setAlpha(0);
        halo.setColorAt(1.0, glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, radius * 2.2, radius * 2.2);
    }
    // The lamp's bezel.
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(QColor(60, 64, 70));
    painter.drawEllipse(centre, radius + 1, radius + 1);
    // The lens gradient's centre is moved up and left by 0.35 of the radius, so the lamp looks lit
    // from the top left.
    QRadialGradient lens(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    if (lit != nullptr) {
        lens.setColorAt(0.0, QColor(255, 255, 255));
        lens.setColorAt(0.35, *lit);
        lens.setColorAt(1.0, lit->darker(170));
    } else {
        lens.setColorAt(0.0, look::kLampDark.lighter(190));
        lens.setColorAt(0.5, look::kLampDark);
        lens.setColorAt(1.0, look::kLampDark.darker(160));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(lens);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void PaintBrushedMetal(QPainter& painter, const QRectF& area) {
    QLinearGradient metal(area.topLeft(), area.bottomLeft());
    metal.setColorAt(0.0, look::kMetalLight);
    metal.setColorAt(1.0, look::kMetalDark);
    painter.fillRect(area, metal);
    // Fine horizontal grain from a fixed sequence, so every build draws the same picture.
    uint32_t seed = 12345;
    painter.save();
    // Rows run from the truncated top to just before the truncated bottom, 0 to 35 for an area 0
    // to 36; each line at y + 0.5 covers one pixel row.
    for (int y = int(area.top()); y < int(area.bottom()); ++y) {
        seed = seed * 134775813u + 1;
        // The top eight bits modulo 24, less 12, give a shade from -12 to 11, scaled by 4 and
        // drawn at alpha 22 so the grain stays faint.
        const int shade = int((seed >> 24) % 24) - 12;
        painter.setPen(QColor(128 + shade * 4, 132 + shade * 4, 140 + shade * 4, 22));
        painter.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right(), y + 0.5));
    }
    painter.restore();
}
