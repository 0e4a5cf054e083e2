// The windows of the middle area, of which one shows at a time: the song list, the disks window
// and the three displays. Hidden rather than closed, the song list and the disks window come back
// as they were.
#include "app/player_window.h"
#include "platform/menu_model.h"

namespace {

constexpr int kLibraryPopup = 4;

}  // namespace

void PlayerWindow::UncheckWindowItems() {
    for (int id : {kDiskLibraryItem, kSongListItem, kWaveItem, kLinesItem, kStarItem}) {
        menu_.CheckItem(id, false);
    }
}

void PlayerWindow::ShowDisksWindow(bool show, bool makeRoom) {
    if (makeRoom) {
        windows_.displays->CloseDisplay(DisplayKind::lines);
        windows_.displays->CloseDisplay(DisplayKind::wave);
        windows_.displays->CloseDisplay(DisplayKind::star);
        if (songs_.Exists() && songs_.Showing()) {
            songs_.HideSongList();
            state_.songListHidden = true;
        }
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
        menu_.Model()->SetPopupState(kLibraryPopup, MenuItemState::Enabled);
    }
    if (existed) {
        disks_.Focus();
    }
}

void PlayerWindow::RebuildDisksWindow() {
    if (!disks_.Exists()) {
        return;
    }
    disks_.Close();
    ShowDisksWindow(!state_.disksWindowHidden, false);
}
