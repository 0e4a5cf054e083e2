#pragma once
// The player as the disks window sees it: its middle area and focus, and the part of its state
// that the window lists by and marks for the next tick.
#include <functional>
#include <utility>

#include "app/player_state.h"
#include "library_ui/disks_window_host.h"

class PlayerDisksHost : public DisksWindowHost {
  public:
    PlayerDisksHost(PlayerState& state, WindowHost& window, std::function<void()> rowChanged = {})
        : state_(state), window_(window), rowChanged_(std::move(rowChanged)) {}

    QWidget* Area() override { return window_.Area(); }
    void ReturnFocus() override { window_.ReturnFocus(); }
    int16_t SortOrder() const override { return state_.sortOrder; }
    int32_t LibraryRecordCount() const override { return state_.libraryRecordCount; }
    bool HasDisc() const override { return state_.deviceOpen || !state_.stopped; }
    void SetReloadPending() override { state_.reloadPending = true; }
    void DiscDeleted() override;
    void CurrentRowChanged() override {
        if (rowChanged_) {
            rowChanged_();
        }
    }

  private:
    PlayerState& state_;
    WindowHost& window_;
    std::function<void()> rowChanged_;
};
