#pragma once
// The rip's settings, PLAVONA.INI [Rip]: Folder= (the user's XDG music folder when unset),
// Level= (FLAC compression, 0..8, 5 by default) and ReadOffset= (the physical drive's read
// offset in samples, 0 by default), CoverArt=both|embed|file|none (both by default).
#include <filesystem>

#include "rip/cover_art.h"

struct RipSettings {
    std::filesystem::path folder;
    int level = 5;
    int readOffset = 0;
    CoverArtUse coverArt = CoverArtUse::Both;
};

RipSettings ReadRipSettings();
// Keeps the folder and level a person chose for the next rip. False when PLAVONA.INI cannot be
// written.
bool WriteRipSettings(const RipSettings& settings);

// $XDG_MUSIC_DIR as user-dirs.dirs names it, else ~/Music.
std::filesystem::path DefaultMusicFolder();

// Read offsets past this are no drive's (the largest known are near 1800 samples).
constexpr int kMaxReadOffset = 5 * 588 * 10;
