/*
 * Builds the shared display frame. Place picks the geometry, and the constructor sizes an RGB32
 * picture to the area inside the one-pixel border. Each timer tick calls the subclass's Step and
 * repaints only the rectangle it reports. paintEvent copies pixels from the picture and draws the
 * border only when the update reaches outside the client area.
 */
#include "visuals/display_window.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "visuals/display_colours.h"

namespace {

constexpr int kLeft = 29;
constexpr int kWidth = 412;
constexpr int kBottom = 336;
constexpr int kTallTop = 103;
constexpr int kShortTop = 156;

}  // namespace

QRect DisplayWindow::Place(bool stoppedWithoutDevice) {
    // The bottom stays at 336, so the tall window is 233 pixels high and the short one 180, both
    // 412 wide, giving a picture of 410 by 231 or 410 by 178.
    const int top = stoppedWithoutDevice ? kTallTop : kShortTop;
    return {kLeft, top, kWidth, kBottom - top};
}

DisplayWindow::DisplayWindow(QWidget* parent, bool stoppedWithoutDevice, const QString& className,
                             const QString& accessibleName)
    : QWidget(parent) {
    setObjectName(className);
    setAccessibleName(accessibleName);
    // Every pixel comes from the picture, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QRect place = Place(stoppedWithoutDevice);
    setGeometry(place);
    setFixedSize(place.size());
    picture_ =
        QImage(place.width() - 2 * kBorder, place.height() - 2 * kBorder, QImage::Format_RGB32);
    picture_.fill(DisplayColours::kBackground);
}

DisplayWindow::~DisplayWindow() {
    // Stopping the timer with the window keeps ticks from reaching a destroyed display.
    KillTimer(this, kTimer);
}

void DisplayWindow::StartTimer(int periodMs) {
    animating_ = SetTimer(this, kTimer, periodMs);
    if (!animating_) {
        ReportNoTimer();
        // Without a timer the display could never animate, so after the report the application is
        // asked to quit.
        QCoreApplication::quit();
    }
}

void DisplayWindow::OnTimer(int /*timerId*/) {
    const QRect changed = Step();
    if (!changed.isEmpty()) {
        // Step reports picture coordinates, and shifting by the border turns them into widget
        // coordinates.
        update(changed.translated(kBorder, kBorder));
    }
}

QRect DisplayWindow::LineBounds(int x1, int y1, int x2, int y2, int penWidth) {
    // The corners are ordered first so any two end points give a valid rectangle, which is then
    // grown by the pen width on every side: (10,20) to (5,30) with width 2 covers (3,18) to
    // (12,32).
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2), std::max(y1, y2)))
        .adjusted(-penWidth, -penWidth, penWidth, penWidth);
}

void DisplayWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect client(kBorder, kBorder, picture_.width(), picture_.height());
    const QRect shown = event->rect() & client;
    if (!shown.isEmpty()) {
        painter.drawImage(shown.topLeft(), picture_, shown.translated(-kBorder, -kBorder));
    }
    // Updates coming from Step lie inside the client area and skip this, so the border is drawn
    // only for repaints that reach the frame.
    if (!client.contains(event->rect())) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
