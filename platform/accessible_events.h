#pragma once
// What the windows tell a screen reader of (a new current row, a new track) goes out through
// Announce, so that a watcher can hear it too: the tests, which run on a platform without a
// screen reader's bus, where Qt passes nothing on.
#include <functional>

class QAccessibleEvent;

using AccessibleEventWatcher = std::function<void(QAccessibleEvent* event)>;

// Replaces the watcher (empty: none); returns the one it replaces.
AccessibleEventWatcher WatchAccessibleEvents(AccessibleEventWatcher watcher);

// To the watcher, then to the screen reader when one listens.
void Announce(QAccessibleEvent* event);
