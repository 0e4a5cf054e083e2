#pragma once
// What a rip writes, worked out before a frame is read: the album folder
// (FOLDER/ARTIST/TITLE), one file per audio track ("NN SONG TITLE.flac", or .opus) holding the
// track from its start to the next track's start (so the next track's pregap is at its end), and
// "00 Hidden Track.flac" for any audio before track 1's start; the sheet and the log.
#include <filesystem>
#include <string>
#include <vector>

#include "disc/disc_ids.h"
#include "disc/disc_toc.h"
#include "rip/flac_track_writer.h"
#include "rip/rip_checksums.h"
#include "rip/track_writer.h"

// The texts of the disc, UTF-8; an empty one is unknown.
struct RipTexts {
    std::string artist, title, genre;
    std::vector<std::string> songs;        // song k is songs[k - 1]
    std::vector<std::string> songArtists;  // when a song's artist is not the disc's
    VorbisComments discComments;           // further tags for every file (texts in more languages)
    std::vector<VorbisComments> songComments;  // further tags per song
    std::vector<std::string> isrcs;  // song k's is isrcs[k - 1]; from the disc or a lookup
    std::string catalog;             // the disc's media catalogue number (EAN-13)
};

constexpr const char* kUnknownArtist = "Unknown Artist";
constexpr const char* kUnknownTitle = "Unknown Title";
constexpr const char* kHiddenTrackTitle = "Hidden Track";

struct RipFilePlan {
    int track = 0;  // 0: the hidden track before track 1
    std::string fileName;
    std::string title, artist;
    DiscFrame first = 0, count = 0;
    VorbisComments tags;
    std::string isrc;          // empty when unknown
    bool preEmphasis = false;  // saved as read: the sheet's FLAGS PRE tells players to undo it
};

struct RipPlan {
    std::string artist, title;  // fallbacks applied
    std::filesystem::path albumFolder;
    std::string sheetName, logName;
    std::string catalog;  // empty when unknown
    std::vector<RipFilePlan> files;
    std::vector<int> dataTracks;  // not saved: no audio to hear
    std::vector<DiscFrame> pregapStarts;
    DiscIds ids;
};

// The plan for `toc` under `folder`. An album folder that already exists gets " (2)", ... so that
// a second rip never mixes its files with an earlier one's, unless it holds a rip of this disc
// that was stopped part-way: that one is continued (rip_resume.h).
RipPlan PlanRip(const DiscToc& toc, const std::vector<DiscFrame>& pregapStarts,
                const RipTexts& texts, const std::filesystem::path& folder,
                RipFormat format = RipFormat::Flac);

// "Track 07" for a song without a title.
std::string UntitledTrack(int number);
