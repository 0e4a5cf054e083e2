// The windows of the middle area, of which one shows at a time: the song list, the disks window
// and the three displays. Hidden rather than closed, the song list and the disks window come back
// as they were; a display that gives way is closed.
#include <QString>

#include "app/player_window.h"
#include "library/library.h"
#include "platform/menu_model.h"
#include "platform/message_box.h"

namespace {

// Star, and any kind the switch does not name, falls through to kStarItem.
int DisplayItem(DisplayKind kind) {
    switch (kind) {
        case DisplayKind::lines:
            return kLinesItem;
        case DisplayKind::wave:
            return kWaveItem;
        case DisplayKind::star:
            break;
    }
    return kStarItem;
}

constexpr DisplayKind kAllDisplays[] = {DisplayKind::lines, DisplayKind::wave, DisplayKind::star};

}  // namespace

// Clears every middle-area window check so that the caller can check the one now shown.
void PlayerWindow::UncheckWindowItems() {
    for (int id : {kDiskLibraryItem, kSongListItem, kWaveItem, kLinesItem, kStarItem}) {
        menu_.CheckItem(id, false);
    }
}

// Hides only a list that exists and is showing, and records that, so that ShowSongList brings it
// back rather than leaving it hidden.
void PlayerWindow::HideSongList() {
    if (songs_.Exists() && songs_.Showing()) {
        songs_.HideSongList();
        state_.songListHidden = true;
    }
}

// disksWindowHidden is what RebuildDisksWindow reads to recreate the window hidden or shown.
void PlayerWindow::HideDisksWindow() {
    if (disks_.Exists() && disks_.Showing()) {
        disks_.Hide();
        state_.disksWindowHidden = true;
    }
}

void PlayerWindow::CloseDisplay(DisplayKind kind) {
    windows_.displays->CloseDisplay(kind);
}

// Only an open display is rebuilt, by closing and reopening it and checking its item again; a
// closed one stays closed.
void PlayerWindow::RebuildDisplay(DisplayKind kind) {
    if (!windows_.displays->DisplayExists(kind)) {
        return;
    }
    windows_.displays->CloseDisplay(kind);
    windows_.displays->ShowDisplay(kind);
    UncheckWindowItems();
    menu_.CheckItem(DisplayItem(kind), true);
}

void PlayerWindow::RebuildDisplays() {
    for (DisplayKind kind : kAllDisplays) {
        RebuildDisplay(kind);
    }
}

// The song list hides, the other displays close, and the disks window hides, graying the Library
// popup only if it was showing. A display of this kind that is already open is left as it is, menu
// check included.
void PlayerWindow::ShowDisplay(DisplayKind kind) {
    HideSongList();
    for (DisplayKind other : kAllDisplays) {
        if (other != kind) {
            CloseDisplay(other);
        }
    }
    if (disks_.Showing()) {
        SetLibraryPopup(MenuItemState::Grayed);
    }
    HideDisksWindow();
    if (!windows_.displays->DisplayExists(kind)) {
        windows_.displays->ShowDisplay(kind);
        UncheckWindowItems();
        menu_.CheckItem(DisplayItem(kind), true);
    }
}

void PlayerWindow::ShowSongList() {
    // Without an open device nothing changes, not even the menu checks.
    if (!state_.deviceOpen) {
        return;
    }
    for (DisplayKind kind : kAllDisplays) {
        CloseDisplay(kind);
    }
    if (disks_.Showing()) {
        SetLibraryPopup(MenuItemState::Grayed);
    }
    HideDisksWindow();
    // Only a hidden list is shown again, scrolled so that the current track is in view; the check
    // and the focus below apply either way.
    if (state_.songListHidden) {
        songs_.ShowSongList();
        state_.songListHidden = false;
        songs_.KeepInView(state_.currentTrack, 0);
    }
    UncheckWindowItems();
    menu_.CheckItem(kSongListItem, true);
    songs_.Focus();
}

void PlayerWindow::OpenDisksWindow() {
    // With no records the window is not made, and the person is told instead.
    if (LibraryRecordCount() > 0) {
        ShowDisksWindow(true, true);
        return;
    }
    MessageBox(nullptr, QStringLiteral("Sorry, there are no disks in the CD Library."),
               QStringLiteral("Plavona Message"), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// show false matters only for a window made here, which is then hidden at once. An existing window
// that is not showing is shown whatever show says, and it gets the menu check and the enabled
// Library popup.
void PlayerWindow::ShowDisksWindow(bool show, bool makeRoom) {
    if (makeRoom) {
        for (DisplayKind kind : kAllDisplays) {
            CloseDisplay(kind);
        }
        HideSongList();
    }
    const bool existed = disks_.Exists();
    if (!existed) {
        disks_.Create(pane_.Exists() ? 6 : 8);
    }
    if (!existed && !show) {
        disks_.Hide();
        state_.disksWindowHidden = true;
    } else if (!disks_.Showing()) {
        disks_.Show();
        state_.disksWindowHidden = false;
        UncheckWindowItems();
        menu_.CheckItem(kDiskLibraryItem, true);
        SetLibraryPopup(MenuItemState::Enabled);
    }
    // The window made afresh has its first row current.
    ShowPlayFromFilesState();
    if (disks_.Showing()) {
        disks_.Focus();
    }
}

// makeRoom is false, so the other windows stay as they are and a hidden disks window is recreated
// hidden.
void PlayerWindow::RebuildDisksWindow() {
    if (!disks_.Exists()) {
        return;
    }
    disks_.Close();
    ShowDisksWindow(!state_.disksWindowHidden, false);
}

// The library's last disc is gone: the window goes, and the Library popup with it.
void PlayerWindow::CloseDisksWindow() {
    if (disks_.Showing()) {
        SetLibraryPopup(MenuItemState::Grayed);
        menu_.CheckItem(kDiskLibraryItem, false);
    }
    disks_.Close();
}

// 920 to 922 list the disks by artist (2), title (3) or category (4).
void PlayerWindow::SortOrderCommand(int command) {
    // The order is the item's distance from kSortByArtistItem plus 2, so kSortByArtistItem itself
    // gives 2.
    const auto order = static_cast<int16_t>(command - kSortByArtistItem + 2);
    // Choosing the order already in use changes nothing, not even a repaint.
    if (state_.sortOrder == order) {
        return;
    }
    state_.sortOrder = order;
    for (int id : {kSortByArtistItem, kSortByTitleItem, kSortByCategoryItem}) {
        menu_.CheckItem(id, id == command);
    }
    disks_.Repaint();
}
