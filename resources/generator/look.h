#pragma once
// The shared look of the front panel: one dark glass, one display colour, one metal.
#include <QColor>
#include <QPainter>
#include <QRectF>

namespace look {
inline const QColor kGlassTop(14, 22, 26);
inline const QColor kGlassBottom(4, 8, 10);
inline const QColor kDisplayLit(96, 246, 222);  // the fluorescent display's teal
inline const QColor kDisplayGhost(20, 48, 46);  // an unlit segment seen through the glass
inline const QColor kLampGreen(70, 255, 96);
inline const QColor kLampRed(255, 64, 48);
inline const QColor kLampDark(42, 30, 28);
inline const QColor kMetalLight(78, 84, 92);
inline const QColor kMetalDark(30, 33, 38);
}  // namespace look

// Fills `area` with the display glass: a vertical gradient with a faint reflection near the top.
void PaintGlass(QPainter& painter, const QRectF& area);

// Seven-segment digit 0..9 (or the colon when `digit` is 10) filling `cell`, with the unlit
// segments faintly visible as on a real display.
void PaintSevenSegment(QPainter& painter, const QRectF& cell, int digit, double thickness);

// A round lamp: dark, or lit with a halo in `lit`.
void PaintLamp(QPainter& painter, const QPointF& centre, double radius, const QColor* lit);

// Brushed anthracite metal filling `area`, the face of buttons and badges.
void PaintBrushedMetal(QPainter& painter, const QRectF& area);
