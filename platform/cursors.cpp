#include "platform/cursors.h"

#include <QGuiApplication>
#include <QPixmap>

namespace {

bool waitShown = false;

Qt::CursorShape FallbackShape(std::string_view name) {
    if (name == "FINGER" || name == "FINGERPR") {
        return Qt::PointingHandCursor;
    }
    if (name == "NO") {
        return Qt::ForbiddenCursor;
    }
    return Qt::ArrowCursor;
}

}  // namespace

void ShowWaitCursor() {
    if (!waitShown) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        waitShown = true;
    }
}

void ShowArrowCursor() {
    if (waitShown) {
        QGuiApplication::restoreOverrideCursor();
        waitShown = false;
    }
}

bool WaitCursorShown() {
    return waitShown;
}

QCursor CursorFromImage(const QString& path, Qt::CursorShape fallback) {
    const QPixmap picture(path);
    if (picture.isNull()) {
        return QCursor(fallback);
    }
    // The finger cursors point up and to the left; their tip sits near the top of the picture,
    // a little to the left of its middle.
    return QCursor(picture, picture.width() / 3, 0);
}

QCursor LoadResourceCursor(std::string_view name) {
    const QString path =
        QStringLiteral(":/cursors/") + QString::fromUtf8(name.data(), name.size()) + ".png";
    return CursorFromImage(path, FallbackShape(name));
}
