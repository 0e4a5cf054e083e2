/*
 * Keeps one watcher for the whole process in a function-local static; each announced event reaches
 * it before it goes to Qt's accessibility.
 */
#include "platform/accessible_events.h"

#include <QAccessible>
#include <utility>

namespace {

AccessibleEventWatcher& Watcher() {
    static AccessibleEventWatcher watcher;
    return watcher;
}

}  // namespace

AccessibleEventWatcher WatchAccessibleEvents(AccessibleEventWatcher watcher) {
    // Returning the old watcher lets a test put it back when it is done.
    return std::exchange(Watcher(), std::move(watcher));
}

void Announce(QAccessibleEvent* event) {
    if (Watcher()) {
        Watcher()(event);
    }
    QAccessible::updateAccessibility(event);
}
