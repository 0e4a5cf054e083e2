/*
 * Checks a table's shape and order, lays it out in the array libdiscid takes, and reads both ids
 * from one DiscId object, which the deleter frees on every return.
 */
#include "device/disc_ids.h"

#include <discid/discid.h>

#include <memory>

namespace {

struct DiscIdFree {
    void operator()(DiscId* disc) const { discid_free(disc); }
};

}  // namespace

std::optional<DiscIds> ComputeDiscIds(int firstTrack, int lastTrack,
                                      const std::vector<DiscFrame>& trackStarts,
                                      DiscFrame leadOut) {
    // There must be one start per track: first 1 and last 12 need exactly 12 starts.
    if (firstTrack < 1 || lastTrack > 99 || lastTrack < firstTrack ||
        trackStarts.size() != static_cast<size_t>(lastTrack - firstTrack + 1)) {
        return std::nullopt;
    }
    // libdiscid wants the lead-out at [0] and track n's start at [n].
    int offsets[100] = {};
    offsets[0] = leadOut;
    DiscFrame previous = -1;
    for (int n = firstTrack; n <= lastTrack; ++n) {
        const DiscFrame start = trackStarts[static_cast<size_t>(n - firstTrack)];
        // Starts must rise strictly and lie before the lead-out. Starting previous at -1 lets a
        // first start of 0 pass.
        if (start <= previous || start >= leadOut) {
            return std::nullopt;
        }
        offsets[n] = start;
        previous = start;
    }
    const std::unique_ptr<DiscId, DiscIdFree> disc(discid_new());
    if (!disc || !discid_put(disc.get(), firstTrack, lastTrack, offsets)) {
        return std::nullopt;
    }
    return DiscIds{discid_get_id(disc.get()), discid_get_freedb_id(disc.get())};
}

// Track starts are passed in table order; the tracks' lengths are not needed.
std::optional<DiscIds> ComputeDiscIds(const DiscToc& toc) {
    std::vector<DiscFrame> starts;
    for (const TocTrack& track : toc.tracks) {
        starts.push_back(track.start);
    }
    return ComputeDiscIds(toc.firstTrack, toc.lastTrack, starts, toc.leadOut);
}
