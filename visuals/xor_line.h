#pragma once
// A one-pixel line XORed onto a 32-bit picture. The wave display draws ten thousand of them a
// second; QPainter's raster operations cost some microseconds a line, this a few nanoseconds a
// pixel. Both end points are drawn and the pixel set depends only on the end points, so drawing
// the same line again removes it exactly. Pixels outside the picture are skipped.
#include <QImage>

void XorLine(QImage& picture, int x1, int y1, int x2, int y2, QRgb colour);
