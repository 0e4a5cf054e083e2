#pragma once
// The AccurateRip database's file for a disc (dBAR) and the verdict it gives each track of a rip.
// No network here: the file's bytes come from whoever fetched them (rip/VERIFICATION.md gives
// the layout). The file is outside input: every length is checked before it is read.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_ids.h"

// Where the database keeps a disc's file, below its address:
// "accuraterip/X/Y/Z/dBAR-nnn-aaaaaaaa-bbbbbbbb-cccccccc.bin" (X, Y, Z: the last three hex
// digits of id1, last first).
std::string AccurateRipFilePath(const AccurateRipDiscIds& ids);

struct AccurateRipEntry {
    uint8_t confidence = 0;  // how many rips agreed
    uint32_t crc = 0;        // v1 or v2: the file does not say which
    uint32_t frame450 = 0;   // v1 of the track's sector 450 alone, for finding a read offset
};

// One submission group: a header naming the disc, then one entry per track slot.
struct AccurateRipResponse {
    int trackCount = 0;
    uint32_t id1 = 0, id2 = 0, freedb = 0;
    std::vector<AccurateRipEntry> tracks;
};

// What a fetch of a disc's file brought: its bytes, or why there are none (the database does not
// know the disc, or the file could not be fetched).
struct AccurateRipFetchResult {
    bool found = false;
    std::string bytes;
    std::string reason;
};
// The reason a fetch gives when the database answered that it does not know the disc, unlike a
// database that could not be asked.
inline constexpr const char* kAccurateRipUnknownDisc =
    "The AccurateRip database does not know this disc.";
// Fetches a disc's file, bounded in time and size; runs on the rip's thread and may wait, until
// `cancel` is set.
using AccurateRipFetcher = std::function<AccurateRipFetchResult(const AccurateRipDiscIds&,
                                                                const std::atomic<bool>& cancel)>;

// The responses of a file; nothing (with why in `error`) when it is empty, cut short or too long.
std::optional<std::vector<AccurateRipResponse>> ParseAccurateRipFile(const std::string& bytes,
                                                                     std::string& error);

enum class TrackVerdictKind { Accurate, NotAccurate, NotInDatabase };

struct TrackVerdict {
    int track = 0;
    TrackVerdictKind kind = TrackVerdictKind::NotInDatabase;
    int confidence = 0;  // of the response that matched
    bool v2 = false;     // which checksum matched
};

// A rip's audio track as the verdict needs it: its number, its checksums and whether its reads
// all agreed (a track read inconsistently is never accurate).
struct TrackSums {
    int track = 0;
    uint32_t v1 = 0, v2 = 0;
    bool readsAgreed = true;
};

// Each track against every response whose header names the disc. A track matches an entry of
// its slot (its place among all tracks when a response counts the data tracks too, else among
// the audio tracks) whose confidence and checksum are not 0 and whose checksum is its v1 or v2.
// A track none of whose responses has a usable entry is not in the database. `responses` empty:
// the disc is not in the database.
std::vector<TrackVerdict> JudgeTracks(const std::vector<AccurateRipResponse>& responses,
                                      const DiscToc& toc, const AccurateRipDiscIds& ids,
                                      const std::vector<TrackSums>& tracks);

// "Track 03: accurate (confidence 12) v2", "Track 04: not accurate", "Track 05: not in the
// database"; then "Accurate: 2 of 3 tracks".
std::string VerdictLine(const TrackVerdict& verdict);
std::string VerdictSummary(const std::vector<TrackVerdict>& verdicts);
// One line per track and the summary, each ending in a line feed.
std::string VerdictText(const std::vector<TrackVerdict>& verdicts);
bool AnyNotAccurate(const std::vector<TrackVerdict>& verdicts);
