#pragma once
// The panel's bitmaps and icons, loaded from the program's resources once and kept for the
// panel's whole life.
#include <QPixmap>
#include <QString>
#include <array>

struct PanelPictures {
    static constexpr int kColon = 10;  // index of the colon after the ten digits

    std::array<QPixmap, 11> large;  // "TRK0".."TRK9", "TRKCOLON"
    std::array<QPixmap, 11> small;  // "INF0".."INF9", "INFCOLON"
    QPixmap lightBox, playFirst, playSecond, stopFirst, stopSecond, pauseFirst, pauseSecond;
    QPixmap brand, diskBack, flatDisk;
    std::array<QPixmap, 4> disk;  // "DISK0".."DISK3"
    QPixmap texture;              // "XBRUSH"

    // Loads every picture; names that are missing come back as null pixmaps.
    static PanelPictures Load();
};
