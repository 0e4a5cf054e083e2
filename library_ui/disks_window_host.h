#pragma once
// What the disks window and its dialogs ask of the player: the middle area they are placed in,
// the sort order and the number of discs it keeps, whether a disc is in the drive (the window
// sits lower under the disc's title pane), and the marks it acts on at its next tick.
#include <cstdint>

#include "library_ui/window_host.h"

class DisksWindowHost : public WindowHost {
  public:
    // 2 artist and title, 3 title and artist, 4 category, artist and title: the index listed.
    virtual int16_t SortOrder() const = 0;
    virtual int32_t LibraryRecordCount() const = 0;
    // False while the player has no disc (the device closed and stopped).
    virtual bool HasDisc() const = 0;
    // A disc was changed in the library: reload it if it is the one in the drive.
    virtual void SetReloadPending() = 0;
    // A disc was deleted: one disc fewer, and the disks window is rebuilt or closed.
    virtual void DiscDeleted() = 0;
    // Another row became the current one: what the player offers for it may change.
    virtual void CurrentRowChanged() {}
};
