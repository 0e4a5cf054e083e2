#pragma once
// Until the disks window exists, it is never open: nothing to rebuild, recount or reload.
#include "library_ui/disk_list.h"

class NoDisksWindow : public DiskList {
  public:
    bool Showing() const override { return false; }
    void Focus() override {}
    void RebuildDisksWindow() override {}
    void RecountDisks(bool /*libraryHasDiscs*/) override {}
    void ReloadEditedDisc(int16_t /*tracks*/) override {}
};
