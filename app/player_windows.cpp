/*
 * Fills each empty slot of a PlayerWindows with the program's own window and keeps any slot the
 * caller already filled, such as a test's double, returning the set by value. The title pane and
 * song list are built over the host, and the tools menu and text export get a callable that finds
 * the host's top-level window.
 */
#include "app/player_windows.h"

#include <QWidget>

#include "library_ui/no_disks_window.h"
#include "library_ui/player_song_list.h"
#include "library_ui/player_title_pane.h"
#include "playback/no_fast_forward.h"
#include "playback/program_review_window.h"
#include "tools/library_text_export.h"
#include "tools/user_tools.h"
#include "visuals/program_displays.h"

namespace {

// Own must be default-constructible and convertible to Interface.
template <typename Own, typename Interface>
void Fill(std::unique_ptr<Interface>& window) {
    if (!window) {
        window = std::make_unique<Own>();
    }
}

}  // namespace

PlayerWindows WithProgramWindows(PlayerWindows windows, SongListHost& host) {
    if (!windows.titlePane) {
        windows.titlePane = std::make_unique<PlayerTitlePane>(host);
    }
    if (!windows.songList) {
        windows.songList = std::make_unique<PlayerSongList>(host);
    }
    Fill<NoDisksWindow>(windows.disks);
    Fill<NoFastForward>(windows.fastForward);
    Fill<ProgramReviewWindow>(windows.review);
    // The client area is made after the windows are handed over.
    const OwnerWindow owner = [&host] {
        // Looked up on each call, so a host without a client area yet gives a null owner rather
        // than failing.
        QWidget* area = host.Area();
        return area != nullptr ? area->window() : nullptr;
    };
    if (!windows.tools) {
        windows.tools = std::make_unique<UserTools>(owner);
    }
    if (!windows.textExport) {
        windows.textExport = std::make_unique<LibraryTextExport>(owner);
    }
    Fill<ProgramDisplays>(windows.displays);
    return windows;
}
