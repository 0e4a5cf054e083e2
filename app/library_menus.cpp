// The two menus: the library menu, kept for the whole life of the window, while the disc library
// is open, and the closed-library menu, loaded afresh each time the library closes. Switching
// carries the items' check marks and gray states across.
#include <initializer_list>

#include "app/player_window.h"
#include "library/library.h"
#include "platform/cursors.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_model.h"
#include "platform/menu_resources.h"

namespace {

constexpr int kLibraryPopup = 4;

// The item is enabled, then grayed when it was grayed in `from`; nothing when either menu lacks
// it.
void CopyGray(const MenuModel& from, MenuModel& to, std::initializer_list<int> commands) {
    for (int command : commands) {
        if (!from.Contains(command) || !to.Contains(command)) {
            continue;
        }
        to.SetState(command, from.State(command) == MenuItemState::Grayed ? MenuItemState::Grayed
                                                                          : MenuItemState::Enabled);
    }
}

void CopyChecks(const MenuModel& from, MenuModel& to, std::initializer_list<int> commands) {
    for (int command : commands) {
        to.SetChecked(command, from.IsChecked(command));
    }
}

// The menu as it is while no track program is in force.
void EndProgramItems(MenuModel& menu) {
    menu.Modify(kContinuousPlayItem, kProgramTracksItem, QStringLiteral("&Program Tracks..."));
    menu.Delete(kReviewProgramItem);
}

// The menu as it is while a track program is in force, "&Continuous Play" as usable as in `from`.
void StartProgramItems(const MenuModel& from, MenuModel& to) {
    to.Modify(kProgramTracksItem, kContinuousPlayItem, QStringLiteral("&Continuous Play"));
    CopyGray(from, to, {kContinuousPlayItem});
    to.InsertBefore(kContinuousPlayItem, kReviewProgramItem, QStringLiteral("Re&view Program..."),
                    MenuItemState::Grayed);
}

}  // namespace

void PlayerWindow::CopyMenuState(MenuModel& from, MenuModel& to) {
    to.SetChecked(kCdPollingItem, from.IsChecked(kCdPollingItem));
    if (state_.libraryMenu) {
        // The kept menu may still show the disc of its last use.
        const bool loaded = state_.deviceOpen;
        const auto set = [&to](int command, bool enabled) {
            to.SetState(command, enabled ? MenuItemState::Enabled : MenuItemState::Grayed);
        };
        set(kSaveDiskInfoItem, loaded);
        set(kLookUpDiscOnlineItem, loaded);
        set(kLoadProgramItem, loaded && record_.hasSavedProgram != 0 && !state_.programMode);
        set(kSaveProgramItem, loaded && state_.programMode);
    }
    CopyChecks(from, to, {kSongListItem, kDiskLibraryItem, kLinesItem, kWaveItem, kStarItem});
    CopyGray(from, to, {kSongListItem, kOpenDiscImageItem});
    CopyGray(
        from, to,
        {kPlayItem, kStopItem, kPauseItem, kResumeItem, kSkipPrevItem, kSkipNextItem, kEjectItem,
         kFastForwardItem, kSegmentPlayItem, kProgramTracksItem, kContinuousPlayItem});
    if (from.Contains(kReviewProgramItem)) {
        StartProgramItems(from, to);
        EndProgramItems(from);
        // The old menu no longer has it: grayed until the next quiet tick enables it.
        CopyGray(from, to, {kReviewProgramItem});
    }
    CopyGray(from, to, {kTrackRepeatItem, kDiskRepeatItem, kRestartTrackItem});
    if (state_.libraryMenu) {
        to.SetPopupState(kLibraryPopup, MenuItemState::Grayed);
    }
}

void PlayerWindow::SetLibraryPopup(MenuItemState state) {
    if (menu_.Model() == libraryMenuModel_.get()) {
        menu_.Model()->SetPopupState(kLibraryPopup, state);
    }
}

void PlayerWindow::InstallMenu(MenuModel* model) {
    menu_.SetModel(model);
    menuBarView_->Show(model);
    windows_.tools->FillToolsMenu(*model);
}

// The library opened after it was closed (by the user, or by the timer at a disc's arrival): its
// menu, kept since construction, comes back.
void PlayerWindow::InstallLibraryMenu() {
    if (menu_.Model() == libraryMenuModel_.get()) {
        return;
    }
    state_.libraryMenu = true;
    CopyMenuState(*menu_.Model(), *libraryMenuModel_);
    InstallMenu(libraryMenuModel_.get());
    noLibraryMenuModel_.reset();
}

void PlayerWindow::CloseLibrary() {
    if (!state_.libraryOpen) {
        return;
    }
    // A disc being edited is settled while the library can still store it.
    disks_.CancelEditDialog();
    if (!state_.libraryOpen) {
        return;  // closed meanwhile, inside the dialog's question
    }
    const bool disksShowing = disks_.Showing();
    HideDisksWindow();
    if (songs_.Exists() && disksShowing) {
        songs_.ShowSongList();
        state_.songListHidden = false;
        UncheckWindowItems();
        menu_.CheckItem(kSongListItem, true);
    }
    LibraryShutdown();

    auto closedMenu = LoadMenuResource("CDPLAYDB");
    state_.libraryMenu = false;
    CopyMenuState(*menu_.Model(), *closedMenu);
    InstallMenu(closedMenu.get());
    noLibraryMenuModel_ = std::move(closedMenu);
    state_.libraryOpen = false;
    FocusAfterCommand();
}

void PlayerWindow::OpenLibrary() {
    if (state_.libraryOpen) {
        return;
    }
    {
        WaitCursor wait;
        if (!LibraryStartup()) {
            return;
        }
        if (!LibraryOpen(libraryPath_) || !LibraryIsOpen()) {
            // Stopped again, the store can be started by the next attempt.
            LibraryShutdown();
            return;
        }
        state_.libraryOpen = true;
        state_.libraryFailed = false;
        state_.libraryRecordCount = LibraryRecordCount();
        InstallLibraryMenu();
        if (songs_.Exists() && !state_.songListHidden) {
            menu_.CheckItem(kSongListItem, true);
        }
    }
    FocusAfterCommand();
}
