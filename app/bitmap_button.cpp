#include "app/bitmap_button.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/bitmap_button_accessible.h"
#include "platform/cursors.h"

namespace {

const QColor kMidGray(128, 128, 128);

QPen Pen(const QColor& colour, int width) {
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// The frame and bevel shared by every drawing: black outline, highlight top and left, shadow
// bottom and right, all `d` wide.
void DrawBevel(QPainter& painter, int w, int h, int d, const QColor& highlight) {
    painter.setPen(Pen(Qt::black, d));
    painter.drawPolyline(QPolygon({{w, 0}, {0, 0}, {0, h}}));
    painter.drawPolyline(QPolygon({{0, h}, {w, h}, {w, 0}}));
    painter.setPen(Pen(highlight, d));
    painter.drawPolyline(QPolygon({{w - d, d}, {d, d}, {d, h - d}}));
    painter.setPen(Pen(kMidGray, d));
    painter.drawPolyline(QPolygon({{d, h - d}, {w - d, h - d}, {w - d, d}}));
}

}  // namespace

BitmapButton::BitmapButton(QWidget* parent, int id, const QString& title, int x, int y, int width,
                           int height, const QPixmap& onBitmap, const QPixmap& offBitmap)
    : QAbstractButton(parent),
      id_(id),
      onBitmap_(onBitmap),
      offBitmap_(offBitmap),
      bounds_(x, y, width, height),
      fingerCursor_(LoadResourceCursor("FINGER")),
      pressedCursor_(LoadResourceCursor("FINGERPR")),
      noCursor_(LoadResourceCursor("NO")) {
    // Before the first change that a screen reader hears of makes Qt's own view of the button.
    InstallBitmapButtonAccessibility();
    setObjectName(title);
    setText(title);
    setGeometry(bounds_);
    setMouseTracking(true);
    // Reached by the keyboard's route (Tab, F6) but never by a click, so that a mouse user's focus
    // stays where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(fingerCursor_);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (enabled_) {
            emit buttonClicked(id_);
        }
    });
}

int BitmapButton::DialogBaseUnitX() {
    const QFontMetricsF metrics(QApplication::font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return std::max(1, static_cast<int>(std::lround(metrics.horizontalAdvance(letters) / 52)));
}

int BitmapButton::BorderWidth(int height) {
    return std::max(1, static_cast<int>(std::lround(double(height) / (4.0 * DialogBaseUnitX()))));
}

void BitmapButton::Enable() {
    if (enabled_) {
        return;
    }
    enabled_ = true;
    Switch(Paint::AfterEnable);
}

void BitmapButton::Disable() {
    if (!enabled_) {
        return;
    }
    enabled_ = false;
    setDown(false);
    Switch(Paint::AfterDisable);
}

void BitmapButton::Switch(Paint how) {
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    setCursor(enabled_ ? fingerCursor_ : noCursor_);
    nextPaint_ = how;
    repaint();
    nextPaint_ = Paint::Item;
}

void BitmapButton::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    if (nextPaint_ == Paint::Item) {
        DrawItem(painter);
    } else {
        DrawSwitched(painter, nextPaint_ == Paint::AfterEnable);
    }
}

// The drawing right after a switch: the picture stretched over the whole button (one pixel less
// each way for the on picture) under the plain bevel.
void BitmapButton::DrawSwitched(QPainter& painter, bool on) {
    const int w = bounds_.width(), h = bounds_.height();
    const int d = BorderWidth(h);
    if (on) {
        painter.drawPixmap(QRect(0, 0, w - 1, h - 1), onBitmap_);
    } else {
        painter.drawPixmap(QRect(0, 0, w, h), offBitmap_);
    }
    DrawBevel(painter, w, h, d, Qt::white);
}

// The owner-drawn button: the picture for the enabled flag, pushed right and down by the bevel's
// width while pressed, with a gray instead of a white highlight.
void BitmapButton::DrawItem(QPainter& painter) {
    const bool pressed = isDown();
    const int w = width() - 1, h = height() - 1;
    const int d = BorderWidth(h);
    const QPoint at = pressed ? QPoint(d, d) : QPoint(0, 0);
    painter.drawPixmap(QRect(at, QSize(w, h)), enabled_ ? onBitmap_ : offBitmap_);
    DrawBevel(painter, w, h, d, pressed ? kMidGray : QColor(Qt::white));
    if (hasFocus()) {
        // The period's focus rectangle, dotted, inside the bevel.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(at, QSize(w, h)).adjusted(d + 2, d + 2, -d - 3, -d - 3));
    }
}

void BitmapButton::mousePressEvent(QMouseEvent* event) {
    if (!enabled_) {
        event->accept();
        return;
    }
    setCursor(pressedCursor_);
    QAbstractButton::mousePressEvent(event);
}

void BitmapButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!enabled_) {
        event->accept();
        return;
    }
    setCursor(fingerCursor_);
    QAbstractButton::mouseReleaseEvent(event);
}

void BitmapButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!enabled_) {
        event->accept();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}

void BitmapButton::mouseMoveEvent(QMouseEvent* event) {
    if (!enabled_) {
        setCursor(noCursor_);
        event->accept();
        return;
    }
    setCursor(fingerCursor_);
    QAbstractButton::mouseMoveEvent(event);
}

// The keyboard cannot press a disabled button either.
void BitmapButton::keyPressEvent(QKeyEvent* event) {
    if (!enabled_) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void BitmapButton::keyReleaseEvent(QKeyEvent* event) {
    if (!enabled_) {
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}
