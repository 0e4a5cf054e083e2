// Set-up after the window exists: splash, buttons, the library, and the polling timer.

#include "app/player_window.h"
#include "library/library.h"
#include "visuals/splash_window.h"

namespace {

// Returned by Setup when the library cannot start, cannot be created or the poll timer cannot be
// set.
constexpr int kCannotStartExitCode = 1;

}  // namespace

int PlayerWindow::Setup() {
    // A splash is made only when none exists yet, placed 120 and 155 pixels in from the window's
    // position.
    if (splash_ == nullptr) {
        splash_ = new SplashWindow(placement_.x + 120, placement_.y + 155);
    }
    splash_->ShowNow();

    // Disables every button id from kPlayButton through kEjectButton, taken as consecutive.
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        buttons_->Disable(id);
    }
    windows_.tools->FillToolsMenu(*menu_.Model());

    const bool libraryMenu = state_.libraryMenu;
    // Resets the state but carries over the libraryMenu flag set by the constructor.
    state_ = PlayerState{};
    state_.libraryMenu = libraryMenu;

    if (!LibraryStartup()) {
        CloseSplash();
        return kCannotStartExitCode;
    }
    if (!state_.libraryOpen) {
        const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath_);
        switch (opened.outcome) {
            case LibraryOpenOutcome::opened:
            case LibraryOpenOutcome::created:
                state_.libraryOpen = true;
                state_.libraryRecordCount = opened.recordCount;
                break;
            // A refused library lets the player run on without it, while failed creation ends
            // start-up.
            case LibraryOpenOutcome::refused:
                state_.libraryFailed = true;
                break;
            case LibraryOpenOutcome::creationFailed:
                CloseSplash();
                return kCannotStartExitCode;
        }
    }

    // Without the poll timer the drive is never polled, so start-up fails.
    if (!SetTimer(this, kPollTimer, kPollPeriodMs)) {
        ReportNoTimer();
        CloseSplash();
        return kCannotStartExitCode;
    }
    menu_.GrayItem(kSongListItem);
    menu_.GrayItem(kRestartTrackItem);
    ShowDriveKindInMenu();
    return 0;
}
