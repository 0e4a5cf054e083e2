#include "disc/disc_ids.h"

#include <cstdio>

#include "disc/sha1.h"

namespace {

// MusicBrainz's base64: '.', '_' and '-' in place of '+', '/' and '=', which are unsafe in URLs.
std::string MusicBrainzBase64(const Sha1Digest& digest) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._";
    std::string text;
    for (size_t i = 0; i < digest.size(); i += 3) {
        const size_t left = digest.size() - i;
        const uint32_t group = uint32_t(digest[i]) << 16 |
                               (left > 1 ? uint32_t(digest[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(digest[i + 2]) : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '-';
        text += left > 2 ? kAlphabet[group & 63] : '-';
    }
    return text;
}

// The SHA-1 of the table as upper-case hex: first and last track (2 digits each), the lead-out
// and 99 track offsets (8 digits each, 0 for the numbers the disc does not use).
std::string MusicBrainzId(int first, int last, const std::vector<DiscFrame>& starts,
                          DiscFrame leadOut) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%08X", first, last, uint32_t(leadOut));
    std::string table = text;
    for (int n = 1; n <= 99; ++n) {
        const DiscFrame start =
            n >= first && n <= last ? starts[static_cast<size_t>(n - first)] : 0;
        std::snprintf(text, sizeof text, "%08X", uint32_t(start));
        table += text;
    }
    return MusicBrainzBase64(Sha1(table));
}

int DigitSum(int value) {
    int sum = 0;
    for (; value > 0; value /= 10) {
        sum += value % 10;
    }
    return sum;
}

// The digit sums of the tracks' starts in seconds (mod 255), the disc's playing time in seconds
// and the count of tracks.
std::string FreedbId(const std::vector<DiscFrame>& starts, DiscFrame leadOut) {
    int sum = 0;
    for (const DiscFrame start : starts) {
        sum += DigitSum(start / kFramesPerSecond);
    }
    const uint32_t seconds = uint32_t(leadOut / kFramesPerSecond - starts[0] / kFramesPerSecond);
    const uint32_t id =
        uint32_t(sum % 255) << 24 | (seconds & 0xFFFF) << 8 | uint32_t(starts.size() & 0xFF);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
}

// Offsets count from the start of the disc, lead-in not counted; a track at 0 counts as 1 in id2
// so that its number still weighs.
AccurateRipDiscIds AccurateRipIds(const std::vector<DiscFrame>& audioStarts, DiscFrame leadOut,
                                  const std::string& freedb) {
    AccurateRipDiscIds ids;
    ids.freedb = freedb;
    uint32_t number = 0;
    for (const DiscFrame start : audioStarts) {
        ++number;
        const uint32_t offset = static_cast<uint32_t>(start - kLeadInFrames);
        ids.id1 += offset;
        ids.id2 += (offset > 0 ? offset : 1) * number;
    }
    const uint32_t end = static_cast<uint32_t>(leadOut - kLeadInFrames);
    ids.id1 += end;
    ids.id2 += (end > 0 ? end : 1) * (number + 1);
    ids.audioTracks = static_cast<int>(number);
    return ids;
}

bool PlausibleTable(int first, int last, const std::vector<DiscFrame>& starts, DiscFrame leadOut) {
    if (first < 1 || last > 99 || last < first ||
        starts.size() != static_cast<size_t>(last - first + 1) || leadOut > kLastDiscFrame) {
        return false;
    }
    DiscFrame previous = -1;
    for (const DiscFrame start : starts) {
        if (start <= previous || start >= leadOut) {
            return false;
        }
        previous = start;
    }
    return true;
}

}  // namespace

std::string AccurateRipDiscIds::Text() const {
    char text[64];
    std::snprintf(text, sizeof text, "%03d-%08x-%08x-%s", audioTracks, id1, id2, freedb.c_str());
    return text;
}

bool HasDataSession(const DiscToc& toc) {
    const size_t count = toc.tracks.size();
    return count >= 2 && !toc.tracks[count - 1].audio && toc.tracks[count - 2].audio &&
           toc.tracks[count - 1].start - kSessionGapFrames > toc.tracks[count - 2].start;
}

DiscFrame AudioSessionEnd(const DiscToc& toc) {
    return HasDataSession(toc) ? toc.tracks.back().start - kSessionGapFrames : toc.leadOut;
}

std::optional<DiscIds> ComputeDiscIds(int firstTrack, int lastTrack,
                                      const std::vector<DiscFrame>& trackStarts,
                                      DiscFrame leadOut) {
    if (!PlausibleTable(firstTrack, lastTrack, trackStarts, leadOut)) {
        return std::nullopt;
    }
    DiscIds ids;
    ids.musicBrainz = MusicBrainzId(firstTrack, lastTrack, trackStarts, leadOut);
    ids.freedb = FreedbId(trackStarts, leadOut);
    ids.accurateRip = AccurateRipIds(trackStarts, leadOut, ids.freedb);
    return ids;
}

std::optional<DiscIds> ComputeDiscIds(const DiscToc& toc) {
    std::vector<DiscFrame> starts, audioStarts;
    for (const TocTrack& track : toc.tracks) {
        starts.push_back(track.start);
        if (track.audio) {
            audioStarts.push_back(track.start);
        }
    }
    if (!PlausibleTable(toc.firstTrack, toc.lastTrack, starts, toc.leadOut)) {
        return std::nullopt;
    }
    DiscIds ids;
    // freedb counts every track up to the very end; MusicBrainz only the first session; and
    // AccurateRip the audio tracks only, up to the very end.
    ids.freedb = FreedbId(starts, toc.leadOut);
    if (HasDataSession(toc)) {
        std::vector<DiscFrame> firstSession(starts.begin(), starts.end() - 1);
        ids.musicBrainz =
            MusicBrainzId(toc.firstTrack, toc.lastTrack - 1, firstSession, AudioSessionEnd(toc));
    } else {
        ids.musicBrainz = MusicBrainzId(toc.firstTrack, toc.lastTrack, starts, toc.leadOut);
    }
    ids.accurateRip = AccurateRipIds(audioStarts, toc.leadOut, ids.freedb);
    return ids;
}
