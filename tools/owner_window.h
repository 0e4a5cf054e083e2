#pragma once
// The window that owns the tools' dialogs and message boxes, asked for when one is shown: the
// player hands its tools over before its own window exists.
#include <functional>

class QWidget;

using OwnerWindow = std::function<QWidget*()>;

// An owner that is always `window` (may be null).
inline OwnerWindow FixedOwner(QWidget* window) {
    return [window] { return window; };
}
