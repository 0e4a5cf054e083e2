// The picture shown while the player starts: the name on dark glass beside a large disc.
#include <QFont>
#include <QPainter>

#include "artwork.h"
#include "disc_art.h"
#include "look.h"

// The picture is painted in layers, each over the last: brushed metal over the whole image, then
// the glass, the clipped disc, the title, the digits, the status line and the lamp.
void AddSplash(ArtworkList& out) {
    constexpr int kWidth = 236, kHeight = 186;
    QImage image = BlankImage(kWidth, kHeight, false);
    QPainter painter(&image);
    PaintBrushedMetal(painter, QRectF(0, 0, kWidth, kHeight));
    painter.setRenderHint(QPainter::Antialiasing);

    // The glass keeps a 10-pixel margin on the left, top and right. Taking 48 from the height ends
    // it at y 148, which leaves a 38-pixel metal strip for the status line and the lamp.
    const QRectF glass(10, 10, kWidth - 20, kHeight - 48);
    PaintGlass(painter, glass);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    // Widening by half a pixel puts the 1-pixel antialiased outline on whole pixels just outside
    // the glass, so it does not smear across the glass's edge.
    painter.drawRect(glass.adjusted(-0.5, -0.5, 0.5, 0.5));

    // A large disc half out of the glass's right edge, as if sliding into the tray.
    painter.save();
    // The clip stops the disc at the glass's right edge (x 226), so the part past it does not
    // spill onto the metal.
    painter.setClipRect(glass);
    PaintDisc(painter, QPointF(222, 74), 54, 20);
    painter.restore();

    QFont title("DejaVu Sans");
    title.setPixelSize(28);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(title);
    // Four faint copies, each shifted one pixel left, right, up or down, form a halo, and the
    // full-strength title drawn last sits on top of them.
    QColor glow = look::kDisplayLit;
    glow.setAlpha(60);
    painter.setPen(glow);
    for (const QPointF& nudge : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
        painter.drawText(QRectF(22, 26, 180, 40).translated(nudge), Qt::AlignLeft, "Plavona");
    }
    painter.setPen(look::kDisplayLit);
    painter.drawText(QRectF(22, 26, 180, 40), Qt::AlignLeft, "Plavona");

    QFont sub("DejaVu Sans");
    sub.setPixelSize(10);
    painter.setFont(sub);
    painter.setPen(QColor(190, 204, 210));
    painter.drawText(QRectF(24, 66, 150, 14), Qt::AlignLeft, "Audio Compact Disk Player");
    painter.drawText(QRectF(24, 80, 150, 14), Qt::AlignLeft, "and Compact Disk Library");

    // The display as it reads before a disc is in: track 01, 00:00.
    const int digits[] = {0, 1, -1, 0, 0, 10, 0, 0};
    // The value -1 leaves a cell unlit as the gap between track and time, and 10 is the colon.
    // Cells are 13 pixels apart, so the last one spans x 115 to 124, inside the glass.
    for (int i = 0; i < 8; ++i) {
        if (digits[i] >= 0) {
            PaintSevenSegment(painter, QRectF(24 + i * 13, 108, 9, 16), digits[i], 2);
        }
    }

    QFont small("DejaVu Sans");
    small.setPixelSize(9);
    small.setBold(true);
    painter.setFont(small);
    painter.setPen(QColor(210, 216, 222));
    // This rectangle spans y 152 to 168, inside the strip below the glass.
    painter.drawText(QRectF(0, kHeight - 34, kWidth, 16), Qt::AlignCenter, "STARTING UP...");
    const QColor green = look::kLampGreen;
    // PaintLamp takes a pointer to its colour, so the green is copied into a named local first.
    PaintLamp(painter, QPointF(kWidth - 22, kHeight - 26), 3.5, &green);
    painter.end();
    out.push_back({"bitmaps", "SPLASH", image});
}
