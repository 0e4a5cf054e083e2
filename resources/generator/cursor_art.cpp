// The button cursors: a pointing hand, the same hand pressing, and the "no" sign. The hot spots
// the program uses are listed in resources/cursor_hot_spots.h.
#include <QPainter>
#include <QPainterPath>

#include "artwork.h"

namespace {

// A right hand pointing up with the index finger, its fingertip at (10, 1). `pressing` bends the
// finger a little and darkens the hand, as if pushed against the button.
QImage Hand(bool pressing) {
    QImage image = BlankImage(32, 32, true);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    const double tip = pressing ? 4 : 1;
    hand.addRoundedRect(QRectF(7.5, tip + 0.5, 5, 16 - tip), 2.5, 2.5);  // index finger
    hand.addRoundedRect(QRectF(12, 9.5, 4.5, 9), 2.2, 2.2);              // middle finger
    hand.addRoundedRect(QRectF(16, 10.5, 4.5, 8.5), 2.2, 2.2);           // ring finger
    hand.addRoundedRect(QRectF(20, 12, 4, 7.5), 2, 2);                   // little finger
    hand.addRoundedRect(QRectF(7.5, 15, 17, 11), 4, 4);                  // palm
    QPainterPath thumb;
    thumb.addPolygon(QPolygonF({{8, 17}, {3, 13}, {1.5, 15}, {6, 22}, {9, 24}}));
    hand = hand.united(thumb).simplified();
    painter.setPen(QPen(QColor(0, 0, 0), 1.2));
    painter.setBrush(pressing ? QColor(214, 214, 214) : QColor(255, 255, 255));
    painter.drawPath(hand);
    painter.setPen(QPen(QColor(0, 0, 0), 0.8));
    for (double x : {12.0, 16.0, 20.0}) {
        painter.drawLine(QPointF(x, 15), QPointF(x, 18.5));
    }
    return image;
}

QImage NoSign() {
    QImage image = BlankImage(32, 32, true);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // White under black so the sign shows on dark and light ground alike.
    for (const auto& [colour, width] :
         {std::pair{QColor(255, 255, 255), 6.0}, std::pair{QColor(200, 0, 0), 3.0}}) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(16, 16), 11, 11);
        painter.drawLine(QPointF(8.5, 8.5), QPointF(23.5, 23.5));
    }
    return image;
}

}  // namespace

void AddCursors(ArtworkList& out) {
    out.push_back({"cursors", "FINGER", Hand(false)});
    out.push_back({"cursors", "FINGERPR", Hand(true)});
    out.push_back({"cursors", "NO", NoSign()});
}
