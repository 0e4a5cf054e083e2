/*
 * Draws the "Reading Disk Info..." pop-up: a fixed-size frameless window that does not take focus,
 * with the shared pop-up border around a raised gray panel, a disk icon and one line of text. The
 * owner places it at construction and calls ShowNow; after that, everything on screen comes from
 * paintEvent.
 */
#include "visuals/wait_window.h"

#include <QPainter>
#include <QPixmap>

#include "resources/resource_pictures.h"
#include "visuals/popup_frame.h"

const char* const kWaitWindowText = "Reading Disk Info...";

namespace {

const QColor kGray(128, 128, 128);
const QColor kLightGray(192, 192, 192);

}  // namespace

WaitWindow::WaitWindow(int x, int y, QWidget* parent) : QWidget(parent, PopupFrame::kFlags) {
    setObjectName(QStringLiteral("Wait"));
    setWindowTitle(QStringLiteral("Wait"));
    // Showing the pop-up leaves keyboard focus with the window that was active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The fixed size keeps the painted layout, which uses absolute offsets, from being stretched.
    setGeometry(x, y, kOuterWidth, kOuterHeight);
    setFixedSize(kOuterWidth, kOuterHeight);
}

void WaitWindow::ShowNow() {
    showNormal();
    repaint();
}

void WaitWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PopupFrame::PaintBorder(painter, *this);
    // From here on, drawing uses coordinates inside the border, and right and bottom are the inner
    // width and height.
    const int b = PopupFrame::kBorder;
    painter.translate(b, b);
    painter.setClipRect(0, 0, width() - 2 * b, height() - 2 * b);
    const int right = width() - 2 * b;
    const int bottom = height() - 2 * b;

    // A gray panel with a raised edge: light lines top and left, black lines bottom and right.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kGray);
    // With a one-pixel pen, this outline covers columns 0 to right-1 and rows 0 to bottom-1; the
    // next line fills the last row.
    painter.drawRect(0, 0, right - 1, bottom - 1);
    painter.drawLine(0, bottom, right, bottom);

    painter.setPen(QPen(kLightGray, 1));
    painter.drawLine(1, 2, 1, bottom - 1);
    painter.drawLine(2, 2, 2, bottom - 2);
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(3, 2, right - 2, 2);

    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(1, bottom - 2, right - 1, bottom - 2);
    painter.drawLine(right - 3, bottom - 2, right - 3, 3);
    painter.drawLine(right - 2, bottom - 1, right - 2, 2);

    const QPixmap flatDisk = LoadIconResource(QStringLiteral("FLATDISK"));
    // A missing icon resource is skipped, and the panel and text are still drawn.
    if (!flatDisk.isNull()) {
        painter.drawPixmap(30, 20, flatDisk);
    }

    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kGray);
    const QFontMetrics metrics(painter.font());
    // The y of drawText is the baseline, so adding the ascent puts the top of the text at row 28.
    painter.drawText(78, 28 + metrics.ascent(), QString::fromLatin1(kWaitWindowText));
}
