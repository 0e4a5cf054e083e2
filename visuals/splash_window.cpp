#include "visuals/splash_window.h"

#include <QPainter>
#include <QThread>

#include "resources/resource_pictures.h"
#include "visuals/popup_frame.h"

namespace {

// Until the resources are drawn, a plain stand-in keeps the window's size and look.
QPixmap LoadSplashPicture() {
    QPixmap picture = LoadBitmapResource(QStringLiteral("SPLASH"));
    if (!picture.isNull()) {
        return picture;
    }
    QPixmap placeholder(SplashWindow::kPictureWidth, SplashWindow::kPictureHeight);
    placeholder.fill(QColor(128, 128, 128));
    QPainter painter(&placeholder);
    painter.drawText(placeholder.rect(), Qt::AlignCenter, QStringLiteral("Plavona"));
    return placeholder;
}

void SleepFor(unsigned long ms) {
    QThread::msleep(ms);
}

SplashWindow::LingerFunction linger = SleepFor;

}  // namespace

void SplashWindow::Linger() {
    linger(kLingerMs);
}

SplashWindow::LingerFunction SplashWindow::SetLinger(LingerFunction replacement) {
    const LingerFunction previous = linger;
    linger = replacement;
    return previous;
}

SplashWindow::SplashWindow(int x, int y, QWidget* parent)
    : QWidget(parent, PopupFrame::kFlags), picture_(LoadSplashPicture()) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Splash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(x, y, kOuterWidth, kOuterHeight);
    setFixedSize(kOuterWidth, kOuterHeight);
}

void SplashWindow::ShowNow() {
    showNormal();
    repaint();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PopupFrame::PaintBackground(painter, *this);
    // The picture is one pixel larger than the client area: its last row and column fall under
    // the border.
    painter.drawPixmap(PopupFrame::kBorder, PopupFrame::kBorder, picture_, 0, 0, kPictureWidth,
                       kPictureHeight);
    PopupFrame::PaintBorder(painter, *this);
}
