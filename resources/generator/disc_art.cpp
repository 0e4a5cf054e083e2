// The disc pictures: the still disc and the four steps of the turning one.
#include "disc_art.h"

#include <QConicalGradient>
#include <QPainterPath>

#include "artwork.h"

void PaintDisc(QPainter& painter, const QPointF& centre, double radius, double angle) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath hole;
    hole.addEllipse(centre, radius * 0.16, radius * 0.16);
    disc = disc.subtracted(hole);

    // The sheen repeats every half turn, so four steps of 45 degrees read as steady turning.
    QConicalGradient sheen(centre, angle);
    const QColor silver(196, 202, 210), cyan(150, 236, 246), violet(214, 160, 240),
        white(250, 250, 252), gold(244, 226, 150);
    const QColor stops[] = {white, cyan, silver, violet, gold, silver};
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 6; ++i) {
            sheen.setColorAt(half * 0.5 + i / 12.0, stops[i]);
        }
    }
    sheen.setColorAt(1.0, white);
    painter.setPen(QPen(QColor(70, 74, 82), std::max(1.0, radius / 15)));
    painter.setBrush(sheen);
    painter.drawPath(disc);

    // The clear clamping ring around the hole and the edge of the data area.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(235, 238, 242, 200), radius * 0.12));
    painter.drawEllipse(centre, radius * 0.30, radius * 0.30);
    painter.setPen(QPen(QColor(120, 126, 136, 160), std::max(0.6, radius / 30)));
    painter.drawEllipse(centre, radius * 0.38, radius * 0.38);
    painter.drawEllipse(centre, radius * 0.92, radius * 0.92);
    painter.setPen(QPen(QColor(70, 74, 82), std::max(0.8, radius / 20)));
    painter.drawEllipse(centre, radius * 0.16, radius * 0.16);
    painter.restore();
}

void AddDiscIcons(ArtworkList& out) {
    for (int step = 0; step < 4; ++step) {
        QImage image = BlankImage(32, 32, true);
        QPainter painter(&image);
        PaintDisc(painter, QPointF(16, 16), 15, -45.0 * step);
        painter.end();
        out.push_back({"icons", "DISK" + QString::number(step), image});
    }
    // The still disc sits between two steps, with its sheen straight up as in a photograph.
    QImage image = BlankImage(32, 32, true);
    QPainter painter(&image);
    PaintDisc(painter, QPointF(16, 16), 15, 67.5);
    painter.end();
    out.push_back({"icons", "FLATDISK", image});
}
