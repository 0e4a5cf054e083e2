// The keyboard's way through the player (focus_route.h): Tab and Shift+Tab, F6 and Shift+F6.
#include <QApplication>
#include <QShortcut>

#include "app/focus_route.h"
#include "app/player_panel.h"
#include "app/player_window.h"
#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"

void PlayerWindow::InstallKeyboardRoute() {
    auto* nextGroup = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextGroup, &QShortcut::activated, this, [this] { MoveToGroup(true); });
    auto* previousGroup = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previousGroup, &QShortcut::activated, this, [this] { MoveToGroup(false); });
}

// The focus arrives by the keyboard, so that the windows show where it is at once.
bool PlayerWindow::FocusOnFrom(QWidget* from, bool forward) {
    // The groups are rebuilt at each press, so controls enabled, disabled or hidden since the last
    // move are taken as they are now. False leaves the move to Qt's own order.
    QWidget* next = NextFocusStop(PlayerFocusGroups(panel_), from, forward);
    if (next == nullptr || next == from) {
        return false;
    }
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool PlayerWindow::focusNextPrevChild(bool next) {
    QWidget* from = QApplication::focusWidget();
    // Focus in another top-level window follows Qt's own tab order.
    if (from != nullptr && from->window() != this) {
        return QMainWindow::focusNextPrevChild(next);
    }
    // With no focus widget the window itself is the start; holding the stops, it makes Tab go to
    // the first and Shift+Tab to the last.
    return FocusOnFrom(from != nullptr ? from : this, next) ||
           QMainWindow::focusNextPrevChild(next);
}

void PlayerWindow::MoveToGroup(bool forward) {
    QWidget* next = NextFocusGroup(PlayerFocusGroups(panel_), QApplication::focusWidget(), forward);
    if (next != nullptr) {
        // Both directions use the Tab reason, since the focus arrives by the keyboard.
        next->setFocus(Qt::TabFocusReason);
    }
}

void PlayerWindow::FocusArtistField() {
    if (auto* pane = panel_->findChild<DiskTitlePane*>()) {
        pane->ArtistEdit()->setFocus(Qt::OtherFocusReason);
    }
}
