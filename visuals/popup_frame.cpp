/*
 * Paints the pop-up look: the XBRUSH pattern tiled over the window, or flat grey when that bitmap
 * does not load, then a one-pixel black outline.
 */
#include "visuals/popup_frame.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "resources/resource_pictures.h"

namespace PopupFrame {

void PaintBackground(QPainter& painter, const QWidget& window) {
    const QPixmap pattern = LoadBitmapResource(QStringLiteral("XBRUSH"));
    if (pattern.isNull()) {
        painter.fillRect(window.rect(), QColor(128, 128, 128));
    } else {
        painter.fillRect(window.rect(), QBrush(pattern));
    }
}

void PaintBorder(QPainter& painter, const QWidget& window) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one keeps the outline on the window's last row and column.
    painter.drawRect(window.rect().adjusted(0, 0, -1, -1));
}

}  // namespace PopupFrame
