#pragma once
// The player as the disks window sees it: its middle area and focus, and the part of its state
// that the window lists by and marks for the next tick.
#include "app/player_state.h"
#include "library_ui/disks_window_host.h"

class PlayerDisksHost : public DisksWindowHost {
  public:
    PlayerDisksHost(PlayerState& state, WindowHost& window) : state_(state), window_(window) {}

    QWidget* Area() override { return window_.Area(); }
    void ReturnFocus() override { window_.ReturnFocus(); }
    int16_t SortOrder() const override { return state_.sortOrder; }
    int32_t LibraryRecordCount() const override { return state_.libraryRecordCount; }
    bool HasDisc() const override { return state_.deviceOpen || !state_.stopped; }
    void SetReloadPending() override { state_.reloadPending = true; }
    void DiscDeleted() override;

  private:
    PlayerState& state_;
    WindowHost& window_;
};
