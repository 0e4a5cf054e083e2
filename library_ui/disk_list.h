#pragma once
// What the player asks of the disks window, the library's list of discs in the middle area, and
// of the disk edit dialog that it opens.
#include <cstdint>

class DiskList {
  public:
    virtual ~DiskList() = default;

    virtual bool Showing() const = 0;
    virtual void Focus() = 0;
    // Closes the window and creates it again, shown if it was showing; nothing if it is closed.
    virtual void RebuildDisksWindow() = 0;
    // After a disc was deleted: rebuilt, or closed when the library is empty.
    virtual void RecountDisks(bool libraryHasDiscs) = 0;
    // After a disc was changed: the disc in the drive is loaded again when it is the one edited.
    virtual void ReloadEditedDisc(int16_t tracks) = 0;
};
