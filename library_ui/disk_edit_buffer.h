#pragma once
// What the disk edit dialog leaves for the disks window and the player about the disc it last
// opened: its texts as the user left them in the controls (Windows-1252), and the artist and title
// it had when it was opened, by which the player knows whether it is the disc in the drive.
#include <cstdint>
#include <string>

struct DiskEditBuffer {
    std::string artist;        // at most 30 characters, as in the artist edit
    std::string title;         // at most 30, as in the title edit
    std::string category;      // at most 15, as selected
    std::string purchaseNote;  // at most 20, as selected
    std::string costText;      // at most 6, as selected
    int32_t recordNumber = 0;
    bool filled = false;  // a dialog has been opened since the disks window was set up
    std::string openedArtist;
    std::string openedTitle;
};
