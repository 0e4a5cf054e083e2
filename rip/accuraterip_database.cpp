/*
 * Reads a disc's AccurateRip file into responses, judges each ripped track against them and turns
 * the verdicts into text. ParseAccurateRipFile walks header-then-entries groups until the bytes
 * run out, checking every length before reading it. JudgeTracks matches each track's v1 and v2
 * sums to the entry in its slot, using the disc's table of contents and ids. The remaining
 * functions only read the verdicts JudgeTracks returns.
 */
#include "rip/accuraterip_database.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A header is 1 + 4 + 4 + 4 = 13 bytes and an entry is 1 + 4 + 4 = 9.
constexpr size_t kHeaderBytes = 13;  // track count u8, id1, id2, freedb id: u32 little-endian
constexpr size_t kEntryBytes = 9;    // confidence u8, checksum u32, sector-450 checksum u32
// A disc has at most 99 tracks; a few hundred responses is far more than the database holds.
constexpr size_t kMostResponses = 1000;

// Little-endian: bytes 01 02 03 04 give 0x04030201. The caller must already know that four bytes
// remain from `at`.
uint32_t Word(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

}  // namespace

std::string AccurateRipFilePath(const AccurateRipDiscIds& ids) {
    char path[128];
    // The three directories are id1's lowest hex digits, lowest first: id1 0x0012A3F4 gives
    // "accuraterip/4/f/3/dBAR-…".
    std::snprintf(path, sizeof path, "accuraterip/%x/%x/%x/dBAR-%s.bin", ids.id1 & 0xF,
                  ids.id1 >> 4 & 0xF, ids.id1 >> 8 & 0xF, ids.Text().c_str());
    return path;
}

std::optional<std::vector<AccurateRipResponse>> ParseAccurateRipFile(const std::string& bytes,
                                                                     std::string& error) {
    std::vector<AccurateRipResponse> responses;
    size_t at = 0;
    while (at < bytes.size()) {
        // The limit is checked before another group is read. A file of exactly 1000 groups parses,
        // and only a 1001st group is refused.
        if (responses.size() == kMostResponses) {
            error = "the database's file holds more responses than any disc has";
            return std::nullopt;
        }
        // Subtracting cannot wrap, because the loop only runs while `at` is below the size.
        if (bytes.size() - at < kHeaderBytes) {
            error = "the database's file is cut short";
            return std::nullopt;
        }
        AccurateRipResponse response;
        response.trackCount = uint8_t(bytes[at]);
        response.id1 = Word(bytes, at + 1);
        response.id2 = Word(bytes, at + 5);
        response.freedb = Word(bytes, at + 9);
        at += kHeaderBytes;
        // The count comes from one byte (0 to 255), so both 0 and anything above 99 are refused
        // before any entry is read.
        if (response.trackCount < 1 || response.trackCount > 99) {
            error = "the database's file names a disc of " + std::to_string(response.trackCount) +
                    " tracks";
            return std::nullopt;
        }
        // For example, 12 tracks need 108 more bytes, checked all at once before the entry loop.
        if (bytes.size() - at < size_t(response.trackCount) * kEntryBytes) {
            error = "the database's file is cut short";
            return std::nullopt;
        }
        for (int t = 0; t < response.trackCount; ++t, at += kEntryBytes) {
            response.tracks.push_back(
                {uint8_t(bytes[at]), Word(bytes, at + 1), Word(bytes, at + 5)});
        }
        responses.push_back(std::move(response));
    }
    // Empty input never enters the loop and ends up here.
    if (responses.empty()) {
        error = "the database's file is empty";
        return std::nullopt;
    }
    return responses;
}

std::vector<TrackVerdict> JudgeTracks(const std::vector<AccurateRipResponse>& responses,
                                      const DiscToc& toc, const AccurateRipDiscIds& ids,
                                      const std::vector<TrackSums>& tracks) {
    // The disc's freedb id is kept as hex text and compared here as a number. Text that does not
    // parse gives 0.
    const uint32_t freedb = uint32_t(std::strtoul(ids.freedb.c_str(), nullptr, 16));
    std::vector<TrackVerdict> verdicts;
    for (const TrackSums& sums : tracks) {
        TrackVerdict verdict;
        verdict.track = sums.track;
        // Its place among all the tracks, and among the audio tracks.
        int slotAll = -1, slotAudio = -1, audio = 0;
        // `audio` is increased only after the comparison, so slotAudio counts the audio tracks
        // before this one. With data, audio, audio, the third track gets slotAll 2 and slotAudio
        // 1.
        for (size_t t = 0; t < toc.tracks.size(); ++t) {
            if (toc.tracks[t].number == sums.track) {
                slotAll = static_cast<int>(t);
                slotAudio = audio;
            }
            audio += toc.tracks[t].audio ? 1 : 0;
        }
        bool known = false;
        for (const AccurateRipResponse& response : responses) {
            if (response.id1 != ids.id1 || response.id2 != ids.id2 || response.freedb != freedb) {
                continue;
            }
            // A response counting only audio tracks is indexed by slotAudio, and one counting
            // every track by slotAll. Any other count skips the response. When the disc has no
            // data tracks, both slots are equal.
            const int slot = response.trackCount == ids.audioTracks ? slotAudio
                             : response.trackCount == static_cast<int>(toc.tracks.size()) ? slotAll
                                                                                          : -1;
            if (slot < 0 || slot >= response.trackCount) {
                continue;
            }
            const AccurateRipEntry& entry = response.tracks[size_t(slot)];
            // An entry with zero confidence or a zero checksum says nothing, so it does not make
            // the track known.
            if (entry.confidence == 0 || entry.crc == 0) {
                continue;
            }
            known = true;
            const bool v1 = entry.crc == sums.v1, v2 = entry.crc == sums.v2;
            // The highest confidence among matching entries wins. v2 is recorded only when v1 did
            // not match, so a checksum equal to both counts as v1.
            if ((v1 || v2) && entry.confidence > verdict.confidence) {
                verdict.confidence = entry.confidence;
                verdict.v2 = !v1;
            }
        }
        // Reads that disagree always give NotAccurate. Otherwise a known track with no match is
        // NotAccurate, a known track with a match is Accurate, and a track with no usable entry is
        // NotInDatabase.
        verdict.kind = !sums.readsAgreed || (known && verdict.confidence == 0)
                           ? TrackVerdictKind::NotAccurate
                       : known ? TrackVerdictKind::Accurate
                               : TrackVerdictKind::NotInDatabase;
        if (verdict.kind != TrackVerdictKind::Accurate) {
            // Clearing the confidence keeps a match from showing on a track whose reads disagreed.
            verdict.confidence = 0;
        }
        verdicts.push_back(verdict);
    }
    return verdicts;
}

std::string VerdictLine(const TrackVerdict& verdict) {
    char text[96];
    switch (verdict.kind) {
        case TrackVerdictKind::Accurate:
            std::snprintf(text, sizeof text, "Track %02d: accurate (confidence %d) %s",
                          verdict.track, verdict.confidence, verdict.v2 ? "v2" : "v1");
            break;
        case TrackVerdictKind::NotAccurate:
            std::snprintf(text, sizeof text, "Track %02d: not accurate", verdict.track);
            break;
        case TrackVerdictKind::NotInDatabase:
            std::snprintf(text, sizeof text, "Track %02d: not in the database", verdict.track);
            break;
    }
    return text;
}

std::string VerdictSummary(const std::vector<TrackVerdict>& verdicts) {
    size_t accurate = 0;
    for (const TrackVerdict& verdict : verdicts) {
        accurate += verdict.kind == TrackVerdictKind::Accurate ? 1 : 0;
    }
    // The word "track" stays singular only for exactly one verdict; none gives "Accurate: 0 of 0
    // tracks".
    return "Accurate: " + std::to_string(accurate) + " of " + std::to_string(verdicts.size()) +
           (verdicts.size() == 1 ? " track" : " tracks");
}

std::string VerdictText(const std::vector<TrackVerdict>& verdicts) {
    std::string text;
    for (const TrackVerdict& verdict : verdicts) {
        text += VerdictLine(verdict) + "\n";
    }
    return text + VerdictSummary(verdicts) + "\n";
}

bool AnyNotAccurate(const std::vector<TrackVerdict>& verdicts) {
    for (const TrackVerdict& verdict : verdicts) {
        // Tracks not in the database do not count here; only a verdict of NotAccurate does.
        if (verdict.kind == TrackVerdictKind::NotAccurate) {
            return true;
        }
    }
    return false;
}
