#pragma once
// Until the disks window exists, it is never made: nothing shows, nothing is edited, and the
// library dialogs that come with it do not open.
#include "library_ui/disk_list.h"

class NoDisksWindow : public DiskList {
  public:
    bool Exists() const override { return false; }
    bool Showing() const override { return false; }
    void Create(int16_t /*rowsShown*/) override {}
    void Show() override {}
    void Hide() override {}
    void Close() override {}
    void Focus() override {}
    void Repaint() override {}
    std::optional<EditedDisc> LastEdited() const override { return std::nullopt; }
    void CancelEditDialog() override {}
    bool ChooseCategoryFilter() override { return false; }
    void ShowLibraryInformation() override {}
    std::string CurrentRip() override { return {}; }
};
