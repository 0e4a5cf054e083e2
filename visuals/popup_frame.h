#pragma once
// The look shared by the splash and wait windows: caption-less pop-ups with a one-pixel black
// border over the player's "XBRUSH" pattern.
#include <Qt>

class QPainter;
class QWidget;

namespace PopupFrame {

constexpr int kBorder = 1;
constexpr Qt::WindowFlags kFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint;

void PaintBackground(QPainter& painter, const QWidget& window);
void PaintBorder(QPainter& painter, const QWidget& window);

}  // namespace PopupFrame
