#pragma once
// One rip read as a disc: the table of contents a drive holding that disc reports, and the texts
// its sheet or its files' tags give. A sheet is laid out by the virtual drive's own reader, so
// that the disc has the identity the virtual drive gives it, and with it the real CD's. Folders
// of per-track files without a sheet are laid out from the files' lengths: track 1 at 00:02:00,
// each track straight after the one before; a file tagged as track 0 (a hidden track) is track
// 1's pregap.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_toc.h"
#include "disc/track_times.h"
#include "rip_scan/rip_places.h"

struct RipDisc {
    RipPlace place;
    DiscToc toc;
    // UTF-8, any script; empty when the rip does not say.
    std::string artist, title, category;
    std::vector<std::string> songs;  // song k is songs[k - 1]
    // Per-track files: in disc order, the hidden track's first when there is one.
    std::vector<std::filesystem::path> files;
    bool hiddenTrack = false;
};

struct RipDiscResult {
    std::optional<RipDisc> disc;
    std::string error;  // why the rip cannot be read as a disc
};

// Reads only the sheet, the audio files' heads (WAV headers, FLAC metadata) and, for per-track
// files, their tags: never the audio.
RipDiscResult ReadRipDisc(const RipPlace& place);

// A CUE sheet over the per-track files of `disc` (absolute names), from which the virtual drive
// lays out the disc ReadRipDisc did, so that a rip without a sheet can be put in the drive. Empty
// for a sheet's rip, or when a file's name cannot be written in a sheet.
std::string TrackFilesSheet(const RipDisc& disc);

// The track table a player reads from a drive that holds `toc` (entry k: the track numbered k)
// and its track count.
TrackTable TrackTableOfToc(const DiscToc& toc);
int TrackCountOfToc(const DiscToc& toc);
