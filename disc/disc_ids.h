#pragma once
// The identifiers by which other programs and online databases know a disc, all worked out from
// the table of contents alone: the MusicBrainz disc id, the freedb (CDDB) id and the AccurateRip
// ids. rip/VERIFICATION.md gives the formulas with the public discs they are held against; an
// enhanced CD (audio, then a data track in a second session) is where they part ways.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_toc.h"

// Between the lead-out of a disc's first session and the start of its second: the lead-out
// (6750 frames), the next session's lead-in (4500) and its pregap (150).
constexpr DiscFrame kSessionGapFrames = 11400;

// The ids under which the AccurateRip database files a disc; `Text()` is
// "NNN-XXXXXXXX-XXXXXXXX-XXXXXXXX" (count of audio tracks, id1, id2, freedb id).
struct AccurateRipDiscIds {
    uint32_t id1 = 0, id2 = 0;
    std::string freedb;
    int audioTracks = 0;
    std::string Text() const;
};

struct DiscIds {
    std::string musicBrainz;  // 28 characters of MusicBrainz's base64 alphabet
    std::string freedb;       // 8 lowercase hex digits
    AccurateRipDiscIds accurateRip;
};

// True for an enhanced CD: its last track is data and follows an audio track, so it lies in a
// second session (the virtual drive lays such a track out that way; physical discs are made so).
bool HasDataSession(const DiscToc& toc);
// Where the audio session ends: kSessionGapFrames before the data session, else the lead-out.
DiscFrame AudioSessionEnd(const DiscToc& toc);

// From the first and last track numbers, each track's start (absolute, counting the lead-in)
// and the lead-out, every track audio. Nothing when the table is not one a disc can have (no
// tracks, a number outside 1..99, starts that do not rise, a lead-out before the last start).
std::optional<DiscIds> ComputeDiscIds(int firstTrack, int lastTrack,
                                      const std::vector<DiscFrame>& trackStarts, DiscFrame leadOut);
// From a drive's table, with its data tracks and sessions.
std::optional<DiscIds> ComputeDiscIds(const DiscToc& toc);
