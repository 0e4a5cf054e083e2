/*
 * Pushes a single override wait cursor and tracks it with a file-level flag, and builds cursors
 * from the program's resource pictures. When a picture cannot be loaded, it falls back to a
 * standard shape.
 */
#include "platform/cursors.h"

#include <QGuiApplication>
#include <QPixmap>
#include <algorithm>
#include <cctype>

#include "resources/cursor_hot_spots.h"
#include "resources/plavona_resources.h"

namespace {

// Tells whether ShowWaitCursor has pushed an override cursor that ShowArrowCursor has not yet
// restored.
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
    // Qt stacks override cursors, so pushing only when none is shown lets one restore undo it.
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

QCursor CursorFromImage(const QString& path, QPoint hotSpot, Qt::CursorShape fallback) {
    const QPixmap picture(path);
    if (picture.isNull()) {
        return QCursor(fallback);
    }
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

QCursor LoadResourceCursor(std::string_view name) {
    // A name is a resource name, never a path into the other resources.
    const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plainName) {
        return QCursor(Qt::ArrowCursor);
    }
    // The checked name goes straight into the path, so "FINGER" becomes ":/cursors/FINGER.png".
    const QString path =
        QStringLiteral(":/cursors/") + QString::fromUtf8(name.data(), name.size()) + ".png";
    EnsurePlavonaResources();
    const CursorHotSpot hotSpot = ResourceCursorHotSpot(name);
    return CursorFromImage(path, QPoint(hotSpot.x, hotSpot.y), FallbackShape(name));
}
