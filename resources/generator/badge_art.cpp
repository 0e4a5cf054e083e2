// The maker's badge, the glass behind the disc, the About box emblems and the window icon.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "artwork.h"
#include "disc_art.h"
#include "look.h"

namespace {

// The font is asked for by family name; when that family is missing a substitute is used, so only
// the pixel size and weight are certain.
QFont Sans(int pixels, bool bold) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Only the top 26 rows of the badge show: the disc's glass is copied over the rest.
QImage Brand() {
    QImage image = BlankImage(79, 36, false);
    QPainter painter(&image);
    PaintBrushedMetal(painter, QRectF(0, 0, 79, 36));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    // Half-pixel offsets with antialiasing put the 1-pixel border on the outermost pixels: 0.5 to
    // 78.5 covers columns 0 to 78 exactly instead of smearing over two.
    painter.drawRect(QRectF(0.5, 0.5, 78, 35));
    painter.setPen(QPen(QColor(130, 138, 148), 1));
    painter.drawLine(QPointF(1.5, 1.5), QPointF(77.5, 1.5));
    QFont font = Sans(13, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(font);
    // Engraved: a dark shadow below the light letters.
    painter.setPen(QColor(8, 10, 12));
    // The shadow is drawn first and one pixel lower, so the light letters drawn over it leave only
    // its bottom edge showing.
    painter.drawText(QRectF(0, 2, 79, 15), Qt::AlignCenter, "PLAVONA");
    painter.setPen(QColor(226, 232, 238));
    painter.drawText(QRectF(0, 1, 79, 15), Qt::AlignCenter, "PLAVONA");
    painter.setPen(QPen(look::kDisplayLit, 1));
    // The accent line fills pixel row 16, just under the title box running from 1 to 16.
    painter.drawLine(QPointF(10, 16.5), QPointF(69, 16.5));
    painter.setFont(Sans(7, false));
    painter.setPen(QColor(170, 178, 186));
    // The subtitle box spans rows 18 to 25, the last of the 26 rows that show.
    painter.drawText(QRectF(0, 18, 79, 7), Qt::AlignCenter, "CD  PLAYER");
    return image;
}

QImage DiskBack() {
    QImage image = BlankImage(79, 36, false);
    QPainter painter(&image);
    PaintGlass(painter, QRectF(0, 0, 79, 36));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.drawRect(QRectF(0.5, 0.5, 78, 35));
    painter.setFont(Sans(8, true));
    painter.setPen(look::kDisplayLit);
    // The words start at x 36, leaving the left part of the glass clear.
    painter.drawText(QRectF(36, 6, 42, 12), Qt::AlignLeft | Qt::AlignVCenter, "DIGITAL");
    painter.setPen(look::kDisplayLit.darker(140));
    painter.drawText(QRectF(36, 18, 42, 12), Qt::AlignLeft | Qt::AlignVCenter, "AUDIO");
    return image;
}

QImage Emblem(int which) {
    QImage image = BlankImage(32, 32, true);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    // The metal is clipped to the rounded plate so its grain stops at the corners; clipping is
    // turned off before the outline so the border's outer half is not cut.
    painter.setClipPath(plate);
    PaintBrushedMetal(painter, QRectF(0, 0, 32, 32));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(plate);
    if (which == 1) {  // a note
        painter.setPen(Qt::NoPen);
        painter.setBrush(look::kDisplayLit);
        painter.drawEllipse(QPointF(11, 23), 4.5, 3.5);
        painter.drawRect(QRectF(14, 7, 2, 16));
        painter.drawPolygon(QPolygonF({{14, 7}, {23, 10}, {23, 14}, {14, 11}}));
    } else if (which == 2) {  // the display
        QRectF glass(5, 8, 22, 16);
        PaintGlass(painter, glass);
        PaintSevenSegment(painter, QRectF(7, 10, 7, 12), 8, 1.6);
        PaintSevenSegment(painter, QRectF(17, 10, 7, 12), 8, 1.6);
    } else {  // a speaker sounding
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(226, 232, 238));
        painter.drawPolygon(QPolygonF({{6, 12}, {11, 12}, {17, 7}, {17, 25}, {11, 20}, {6, 20}}));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(look::kDisplayLit, 2, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: each arc starts 50 degrees below the rightward
        // axis and sweeps 100, a wave facing right; the larger rectangle gives the outer wave.
        painter.drawArc(QRectF(14, 10, 8, 12), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(14, 5, 14, 22), -50 * 16, 100 * 16);
    }
    return image;
}

}  // namespace

// The window icon: a small player whose tray holds a disc, its display lit. Drawn on a 32-pixel
// grid and scaled, so that every size is drawn rather than resampled.
QImage WindowIcon(int size) {
    QImage image = BlankImage(size, size, true);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below stays on the 32-pixel grid: at size 16 one unit is half a pixel, at
    // 256 it is eight.
    painter.scale(size / 32.0, size / 32.0);
    // The disc goes first so the body covers its lower part: centre y 10 plus radius 9.5 reaches
    // 19.5, below the body's top at 11.5.
    PaintDisc(painter, QPointF(21, 10), 9.5, 30);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 11.5, 31, 19), 2.5, 2.5);
    painter.setClipPath(body);
    PaintBrushedMetal(painter, QRectF(0, 11, 32, 20));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    PaintGlass(painter, QRectF(3, 14, 19, 13));
    PaintSevenSegment(painter, QRectF(5, 15.5, 6.5, 10), 0, 1.6);
    PaintSevenSegment(painter, QRectF(13, 15.5, 6.5, 10), 1, 1.6);
    const QColor green = look::kLampGreen;
    // PaintLamp takes the lit colour by pointer, null meaning dark, so the colour is held in a
    // local whose address can be passed.
    PaintLamp(painter, QPointF(26.5, 20.5), 2.5, &green);
    return image;
}

void AddBadges(ArtworkList& out) {
    out.push_back({"bitmaps", "BRAND", Brand()});
    out.push_back({"bitmaps", "DISKBACK", DiskBack()});
    for (int which = 1; which <= 3; ++which) {
        // The emblems are named BRND1 to BRND3 after the which argument.
        out.push_back({"icons", "BRND" + QString::number(which), Emblem(which)});
    }
    // The 32-pixel window icon is also listed as a resource, besides the theme sizes the generator
    // writes.
    out.push_back({"icons", "1CDPLAYER", WindowIcon(32)});
}
