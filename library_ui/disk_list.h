#pragma once
// What the player asks of the disks window, the library's list of discs in the middle area, and
// of the library dialogs that belong with it (the disk edit dialog it opens, the category filter
// it lists by, the library information). The player decides when the window is made, shown,
// hidden and rebuilt; the window keeps what it needs to list, paint and edit.
#include <cstdint>
#include <optional>
#include <string>

// The disc last edited from the disks window: the player loads it again when it is the disc in
// the drive (compared by artist and title, exactly).
struct EditedDisc {
    std::string artist;
    std::string title;
    int32_t recordNumber = 0;
};

class DiskList {
  public:
    virtual ~DiskList() = default;

    virtual bool Exists() const = 0;
    virtual bool Showing() const = 0;
    // Made in the player's middle area with `rowsShown` rows (6 under the disk title pane, 8
    // without), hidden until Show.
    virtual void Create(int16_t rowsShown) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Closes and forgets the window, with a disk edit dialog open over it.
    virtual void Close() = 0;
    virtual void Focus() = 0;
    // Paints the rows again, after the sort order changed.
    virtual void Repaint() = 0;
    virtual std::optional<EditedDisc> LastEdited() const = 0;
    // The open disk edit dialog goes through its own Cancel: asked "Save the changed Disk
    // Information?" when something changed, saved on Yes. Nothing when no dialog is open.
    virtual void CancelEditDialog() = 0;

    // "&Filter by Category" (935): runs the category filter dialog; true when the disks window
    // must be rebuilt to list by the new choice.
    virtual bool ChooseCategoryFilter() = 0;
    // "&Information..." (923): the library information dialog, modal.
    virtual void ShowLibraryInformation() = 0;
    // Where the rip of the disc on the current row is (its sheet, or its folder of per-track
    // files); empty when that disc has none, or when no row is current.
    virtual std::string CurrentRip() = 0;
};
