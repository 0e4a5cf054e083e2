/*
 * Loads every panel picture into one PanelPictures value by resource name. These are the large and
 * small digit sets with their colons, the status lamps, the backgrounds, the brand, four disk
 * animation frames and the texture.
 */
#include "app/panel_pictures.h"

#include "resources/resource_pictures.h"

PanelPictures PanelPictures::Load() {
    PanelPictures p;
    for (int digit = 0; digit < 10; ++digit) {
        // Digit d is stored at index d, which leaves index 10 (kColon) for the colon loaded below.
        p.large[digit] = LoadBitmapResource(QStringLiteral("TRK%1").arg(digit));
        p.small[digit] = LoadBitmapResource(QStringLiteral("INF%1").arg(digit));
    }
    p.large[kColon] = LoadBitmapResource(QStringLiteral("TRKCOLON"));
    p.small[kColon] = LoadBitmapResource(QStringLiteral("INFCOLON"));
    p.lightBox = LoadBitmapResource(QStringLiteral("LIGHTBOX"));
    p.playFirst = LoadBitmapResource(QStringLiteral("PLAYG"));
    p.playSecond = LoadBitmapResource(QStringLiteral("PLAYR"));
    p.stopFirst = LoadBitmapResource(QStringLiteral("STOPG"));
    p.stopSecond = LoadBitmapResource(QStringLiteral("STOPR"));
    p.pauseFirst = LoadBitmapResource(QStringLiteral("PAUSEG"));
    p.pauseSecond = LoadBitmapResource(QStringLiteral("PAUSER"));
    p.brand = LoadBitmapResource(QStringLiteral("BRAND"));
    p.diskBack = LoadBitmapResource(QStringLiteral("DISKBACK"));
    // The flat disk and the four animation frames come from icon resources; every other picture
    // comes from a bitmap resource.
    p.flatDisk = LoadIconResource(QStringLiteral("FLATDISK"));
    for (int frame = 0; frame < 4; ++frame) {
        p.disk[frame] = LoadIconResource(QStringLiteral("DISK%1").arg(frame));
    }
    p.texture = LoadBitmapResource(QStringLiteral("XBRUSH"));
    return p;
}
