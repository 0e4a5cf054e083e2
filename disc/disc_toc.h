#pragma once
// A disc's table of contents as a drive reads it: its tracks in frames, the lead-out, and the
// CD-Text it may carry.
#include <string>
#include <vector>

#include "disc/disc_time.h"

struct TocTrack {
    int number = 0;        // 1..99
    bool audio = true;     // false for a data track, which refuses to play
    DiscFrame start = 0;   // where its INDEX 01 is
    DiscFrame length = 0;  // up to the next track's start (or the lead-out)
};

struct CdText {
    std::string discTitle, discPerformer;
    std::vector<std::string> trackTitles, trackPerformers;  // index 0 is track 1
};

// What a disc says of itself beside its audio (the subchannel, or a sheet's CATALOG, ISRC and
// FLAGS lines). Each may be missing.
struct DiscCodes {
    std::string catalog;             // the media catalogue number (EAN/UPC)
    std::vector<std::string> isrcs;  // index 0 is track 1; empty where a track has none
    std::vector<int> preEmphasised;  // tracks recorded with 50/15 us emphasis, by number

    bool PreEmphasised(int track) const {
        for (const int t : preEmphasised) {
            if (t == track) {
                return true;
            }
        }
        return false;
    }
};

struct DiscToc {
    int firstTrack = 1, lastTrack = 0;
    std::vector<TocTrack> tracks;
    DiscFrame leadOut = 0;  // the end of the disc
    CdText text;
    DiscCodes codes;
};
