#pragma once
// The rip's settings, PLAVONA.INI [Rip]: Folder= (the user's XDG music folder when unset),
// Level= (FLAC compression, 0..8, 5 by default) and ReadOffset= (the physical drive's read
// offset in samples, 0 by default), AccurateRip= (the database's address), Retries= (20) and
// CoverArt=both|embed|file|none (both by default), Format=flac|opus (flac by default) and
// OpusBitrate= (kbit/s, 160 by default).
#include <filesystem>
#include <string>

// How often a sector whose reads disagree is read again before the rip gives up on it.
constexpr int kDefaultRipRetries = 20;
constexpr int kMaxRipRetries = 1000;

// The AccurateRip database's address; [Rip] AccurateRip= with nothing after it turns the
// verification (and with it every request to the database) off.
constexpr const char* kDefaultAccurateRipAddress = "http://www.accuraterip.com";

#include "rip/cover_art.h"
#include "rip/opus_track_writer.h"
#include "rip/track_writer.h"

struct RipSettings {
    std::filesystem::path folder;
    int level = 5;
    int readOffset = 0;
    std::string accurateRip = kDefaultAccurateRipAddress;  // empty: no verification
    int retries = kDefaultRipRetries;
    CoverArtUse coverArt = CoverArtUse::Both;
    RipFormat format = RipFormat::Flac;
    int opusBitrate = kDefaultOpusBitrate;
    // What was wrong with the settings and what is done instead, for the person and the log;
    // empty when all was well.
    std::string note;
};

RipSettings ReadRipSettings();
// Keeps what a person chose in Save Disc as Files for the next rip: the folder, the format, the
// FLAC level and the Opus bit rate. False when PLAVONA.INI cannot be written.
bool WriteRipSettings(const RipSettings& settings);

// $XDG_MUSIC_DIR as user-dirs.dirs names it, else ~/Music.
std::filesystem::path DefaultMusicFolder();

// Read offsets past this are no drive's (the largest known are near 1800 samples).
constexpr int kMaxReadOffset = 5 * 588 * 10;
