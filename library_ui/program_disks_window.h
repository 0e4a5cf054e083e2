#pragma once
// The disks window as the player has it: a DisksWindow from its creation to its closing, and the
// category filter, which outlives it so that the next window made while the filter is on is
// filtered too.
#include <QPointer>
#include <memory>

#include "library_ui/category_filter.h"
#include "library_ui/disk_list.h"
#include "library_ui/disks_window.h"
#include "library_ui/disks_window_host.h"

class ProgramDisksWindow : public DiskList {
  public:
    explicit ProgramDisksWindow(std::unique_ptr<DisksWindowHost> host);
    ~ProgramDisksWindow() override;
    ProgramDisksWindow(const ProgramDisksWindow&) = delete;
    ProgramDisksWindow& operator=(const ProgramDisksWindow&) = delete;

    bool Exists() const override { return !window_.isNull(); }
    bool Showing() const override { return window_ && !window_->isHidden(); }
    void Create(int16_t rowsShown) override;
    void Show() override;
    void Hide() override;
    void Close() override;
    void Focus() override;
    void Repaint() override;
    std::optional<EditedDisc> LastEdited() const override;
    void CancelEditDialog() override;
    bool ChooseCategoryFilter() override;
    void ShowLibraryInformation() override;
    std::string CurrentRip() override;

    DisksWindow* Window() const { return window_.data(); }
    const CategoryFilterState& Filter() const { return filter_; }

  private:
    std::unique_ptr<DisksWindowHost> host_;
    QPointer<DisksWindow> window_;
    bool focusOnShow_ = false;
    CategoryFilterState filter_;
};
