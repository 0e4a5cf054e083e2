// The panel's display pictures: the digit cells of the two strips and the status lamps.
#include <QPainter>

#include "artwork.h"
#include "look.h"

namespace {

QImage DigitCell(int width, int height, int digit, const QRectF& face, double thickness) {
    QImage image = BlankImage(width, height, false);
    QPainter painter(&image);
    PaintGlass(painter, QRectF(0, 0, width, height));
    PaintSevenSegment(painter, face, digit, thickness);
    return image;
}

// Three lamps in a column, each with its symbol, on the dark glass. Only the left 60 pixels show
// in the window (the picture is copied at x 410 of a 470-pixel panel); the rest is more glass.
enum class LitLamp { None, Play, Stop, Pause };

void PaintLampSymbol(QPainter& painter, int row, const QPointF& at) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 178, 184));
    if (row == 0) {
        painter.drawPolygon(
            QPolygonF({at + QPointF(0, -4), at + QPointF(7, 0), at + QPointF(0, 4)}));
    } else if (row == 1) {
        painter.drawRect(QRectF(at.x(), at.y() - 3.5, 7, 7));
    } else {
        painter.drawRect(QRectF(at.x(), at.y() - 4, 2.5, 8));
        painter.drawRect(QRectF(at.x() + 4.5, at.y() - 4, 2.5, 8));
    }
    painter.restore();
}

QImage LampPanel(LitLamp lit, const QColor& colour) {
    QImage image = BlankImage(100, 58, false);
    QPainter painter(&image);
    // Around the glass the picture carries on the bottom strip it sits in: its gray, the black
    // of its raised edge along the bottom (rows 56, 57) and right (columns 57..59 are the
    // panel's last three).
    painter.fillRect(QRect(0, 0, 100, 58), QColor(128, 128, 128));
    painter.fillRect(QRect(0, 56, 100, 2), Qt::black);
    painter.fillRect(QRect(57, 0, 3, 58), Qt::black);
    PaintGlass(painter, QRectF(0, 0, 54, 53));
    painter.setPen(QColor(40, 52, 58));
    painter.drawRect(QRectF(0.5, 0.5, 53, 52));
    const LitLamp rows[] = {LitLamp::Play, LitLamp::Stop, LitLamp::Pause};
    for (int row = 0; row < 3; ++row) {
        const double y = 10 + row * 17;
        PaintLamp(painter, QPointF(14, y), 4.5, rows[row] == lit ? &colour : nullptr);
        PaintLampSymbol(painter, row, QPointF(32, y));
    }
    return image;
}

}  // namespace

void AddDisplayDigits(ArtworkList& out) {
    for (int digit = 0; digit <= 10; ++digit) {
        const QString suffix = digit == 10 ? "COLON" : QString::number(digit);
        out.push_back(
            {"bitmaps", "TRK" + suffix, DigitCell(16, 20, digit, QRectF(3.5, 2.5, 10, 15), 2.3)});
        out.push_back(
            {"bitmaps", "INF" + suffix, DigitCell(12, 16, digit, QRectF(2.5, 2.5, 7.5, 11), 1.8)});
    }
}

void AddStatusLamps(ArtworkList& out) {
    out.push_back({"bitmaps", "LIGHTBOX", LampPanel(LitLamp::None, look::kLampGreen)});
    out.push_back({"bitmaps", "PLAYG", LampPanel(LitLamp::Play, look::kLampGreen)});
    out.push_back({"bitmaps", "PLAYR", LampPanel(LitLamp::Play, look::kLampRed)});
    out.push_back({"bitmaps", "STOPG", LampPanel(LitLamp::Stop, look::kLampGreen)});
    out.push_back({"bitmaps", "STOPR", LampPanel(LitLamp::Stop, look::kLampRed)});
    out.push_back({"bitmaps", "PAUSEG", LampPanel(LitLamp::Pause, look::kLampGreen)});
    out.push_back({"bitmaps", "PAUSER", LampPanel(LitLamp::Pause, look::kLampRed)});
}

void AddPanelTexture(ArtworkList& out) {
    // An 8 by 8 tile, like the pattern brushes it stands for: dark metal with a fine grain that
    // does not show its repeat.
    static const int kGrain[8][8] = {
        {2, 0, 1, 3, 1, 0, 2, 1}, {0, 1, 3, 1, 0, 2, 1, 0}, {1, 3, 1, 0, 2, 1, 0, 2},
        {3, 1, 0, 2, 1, 0, 2, 3}, {1, 0, 2, 1, 0, 3, 3, 1}, {0, 2, 1, 0, 3, 1, 1, 0},
        {2, 1, 0, 3, 1, 0, 0, 2}, {1, 0, 3, 1, 0, 2, 2, 1},
    };
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int v = 44 + kGrain[y][x] * 4;
            image.setPixelColor(x, y, QColor(v, v + 3, v + 8));
        }
    }
    out.push_back({"bitmaps", "XBRUSH", image});
}
