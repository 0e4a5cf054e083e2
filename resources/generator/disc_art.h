#pragma once
#include <QPainter>

// A compact disc of the given radius centred at `centre`, its rainbow sheen turned by `angle`
// degrees; the centre hole is cut out (left transparent on a transparent canvas).
void PaintDisc(QPainter& painter, const QPointF& centre, double radius, double angle);
