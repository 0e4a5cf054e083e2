/*
 * Finds a drive's read offset for a disc from the database's sector-450 sums, then confirms it
 * with whole tracks. For each audio track with hints, FindReadOffset reads a window around sector
 * 450 and scores every offset within kMaxOffsetSearch whose OffsetFindingSum is among those hints.
 * It then tries the offsets, most-hinted first. TrackSumsWith rereads every audio track at that
 * offset, and JudgeTracks must call enough tracks accurate. The result, or a note saying why there
 * is none, comes back in an OffsetSearch.
 */
#include "rip/find_offset.h"

#include <algorithm>
#include <map>
#include <set>

#include "device/cd_drive.h"
#include "rip/read_offset.h"
#include "rip/rip_checksums.h"

namespace {

// This is the size of one sample across both channels; OffsetFindingSum reads each sample as a
// 4-byte word.
constexpr int kBytesPerSample = kBytesPerFrame / kSamplesPerFrame;

// The whole-track sums of every audio track read with `offset`; false when a read failed.
bool TrackSumsWith(RipSource& source, int offset, const std::atomic<bool>& cancel,
                   std::vector<TrackSums>& sums) {
    const DiscToc& toc = source.Toc();
    // ReadWithOffset passes addresses that this adapter shifts by kLeadInFrames before reading
    // from the source.
    const SectorReader drive = [&](int32_t lsn, int count, uint8_t* out) {
        return source.Read(lsn + kLeadInFrames, count, out);
    };
    // The first and last audio tracks are marked for AccurateRipSums. With no audio tracks, both
    // stay -1, nothing is read and the result is true with no sums.
    int first = -1, last = -1;
    for (size_t t = 0; t < toc.tracks.size(); ++t) {
        if (toc.tracks[t].audio) {
            first = first < 0 ? static_cast<int>(t) : first;
            last = static_cast<int>(t);
        }
    }
    constexpr int kFramesPerRead = 75;
    std::vector<uint8_t> buffer(size_t(kFramesPerRead) * kBytesPerFrame);
    for (int t = first; t >= 0 && t <= last; ++t) {
        const TocTrack& track = toc.tracks[size_t(t)];
        if (!track.audio) {
            continue;
        }
        AccurateRipSums trackSums(uint64_t(track.length) * kSamplesPerFrame, t == first, t == last);
        for (DiscFrame done = 0; done < track.length;) {
            if (cancel.load()) {
                return false;
            }
            // Reads go 75 frames at a time, and a track's last read takes whatever is left.
            const int count = std::min(kFramesPerRead, track.length - done);
            if (!ReadWithOffset(drive, track.start + done, count, offset, toc.leadOut,
                                buffer.data())
                     .ok) {
                return false;
            }
            trackSums.Add(buffer.data(), size_t(count) * kBytesPerFrame);
            done += count;
        }
        // A single read is taken as agreeing, so JudgeTracks decides on the checksums alone.
        sums.push_back({track.number, trackSums.V1(), trackSums.V2(), true});
    }
    return true;
}

// The offset-finding checksums the database holds for the track in `slot` of the audio tracks.
std::set<uint32_t> HintsOf(const std::vector<AccurateRipResponse>& responses,
                           const AccurateRipDiscIds& ids, int audioSlot, int slotAll,
                           int allTracks) {
    std::set<uint32_t> hints;
    for (const AccurateRipResponse& response : responses) {
        // Only id1 and id2 are compared; unlike JudgeTracks, the freedb id is not checked here.
        if (response.id1 != ids.id1 || response.id2 != ids.id2) {
            continue;
        }
        // The slot is chosen from the response's track count, as JudgeTracks does, so hints and
        // verdicts index the same entry.
        const int slot = response.trackCount == ids.audioTracks ? audioSlot
                         : response.trackCount == allTracks     ? slotAll
                                                                : -1;
        if (slot >= 0 && slot < response.trackCount) {
            const AccurateRipEntry& entry = response.tracks[size_t(slot)];
            if (entry.confidence > 0 && entry.frame450 != 0) {
                hints.insert(entry.frame450);
            }
        }
    }
    return hints;
}

}  // namespace

// Each sample is read as a little-endian 32-bit word and weighted by its position, 1 up to
// kSamplesPerFrame. Sums wrap modulo 2^32. `samples` need not start on a frame boundary.
uint32_t OffsetFindingSum(const uint8_t* samples) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kSamplesPerFrame; ++i) {
        const uint8_t* s = samples + size_t(i) * kBytesPerSample;
        const uint32_t word =
            uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
        sum += word * (i + 1);
    }
    return sum;
}

OffsetSearch FindReadOffset(RipSource& source, const std::vector<AccurateRipResponse>& responses,
                            const AccurateRipDiscIds& ids, const std::atomic<bool>& cancel) {
    OffsetSearch search;
    const DiscToc& toc = source.Toc();
    // Offsets hinted by sector 450 of any track, with how many tracks hint each.
    std::map<int, int> hinted;
    // Ceiling division rounds the search range up to whole frames, so every offset stays inside
    // the window.
    const int margin = (kMaxOffsetSearch + kSamplesPerFrame - 1) / kSamplesPerFrame;  // frames
    int audioSlot = -1;
    // The window is `margin` frames on each side of sector 450 plus the sector itself.
    std::vector<uint8_t> window(size_t(2 * margin + 1) * kBytesPerFrame);
    for (size_t t = 0; t < toc.tracks.size(); ++t) {
        const TocTrack& track = toc.tracks[t];
        if (!track.audio) {
            continue;
        }
        ++audioSlot;
        const std::set<uint32_t> hints =
            HintsOf(responses, ids, audioSlot, static_cast<int>(t), int(toc.tracks.size()));
        const DiscFrame sector = track.start + kOffsetFindingSector;
        // A track is skipped when it has no hints, is too short to hold the margin after sector
        // 450, or would need a window starting before the lead-in frames.
        if (hints.empty() || track.length <= kOffsetFindingSector + margin ||
            sector - margin < kLeadInFrames) {
            continue;
        }
        // A read failure ends the whole search, whereas a skipped track only gives no votes.
        if (!source.Read(sector - margin, 2 * margin + 1, window.data()).ok) {
            search.note = "the disc cannot be read";
            return search;
        }
        for (int offset = -kMaxOffsetSearch; offset <= kMaxOffsetSearch; ++offset) {
            // Offset 0 starts at sector 450's first sample, in the window's centre frame, and
            // negative offsets start earlier. Because margin covers kMaxOffsetSearch, `at` never
            // goes below 0 and the summed frame ends inside the window.
            const size_t at = size_t(margin * kSamplesPerFrame + offset) * kBytesPerSample;
            if (hints.count(OffsetFindingSum(window.data() + at)) != 0) {
                // Each offset counts once per track whose sum is among that track's hints.
                ++hinted[offset];
            }
        }
    }
    if (hinted.empty()) {
        search.note = "no track's sector 450 matches the database at any offset within " +
                      std::to_string(kMaxOffsetSearch) + " samples";
        return search;
    }
    std::vector<std::pair<int, int>> order(hinted.begin(), hinted.end());
    // Offsets with more votes come first, and ties go to the smaller absolute offset. The sort is
    // stable and the map is in ascending order, so -n comes before +n.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : std::abs(a.first) < std::abs(b.first);
    });
    // A disc of several tracks needs two accurate tracks; a single-track disc needs one.
    const int needed = ids.audioTracks > 1 ? 2 : 1;
    for (const auto& [offset, count] : order) {
        (void)count;
        std::vector<TrackSums> sums;
        // Every candidate costs a full reread of all the audio tracks.
        if (!TrackSumsWith(source, offset, cancel, sums)) {
            search.note = cancel.load() ? "the search was cancelled" : "the disc cannot be read";
            return search;
        }
        int accurate = 0;
        for (const TrackVerdict& verdict : JudgeTracks(responses, toc, ids, sums)) {
            accurate += verdict.kind == TrackVerdictKind::Accurate ? 1 : 0;
        }
        // The first candidate that passes is taken, and no later one is tried.
        if (accurate >= needed) {
            search.found = true;
            search.offset = offset;
            search.tracks = accurate;
            return search;
        }
    }
    search.note = "no offset hinted by sector 450 makes whole tracks match the database";
    return search;
}
