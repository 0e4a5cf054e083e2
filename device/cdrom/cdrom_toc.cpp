/*
 * Turns a drive's raw table of contents into a DiscToc, refusing any table whose numbering or
 * sector order is inconsistent. Logical sectors become absolute frames by adding the lead-in, and
 * each length runs to the next track's start or to the lead-out.
 */
#include "device/cdrom/cdrom_toc.h"

std::optional<DiscToc> BuildDiscToc(const RawToc& raw) {
    const size_t count = raw.tracks.size();
    // There must be 1 to 99 tracks, numbered consecutively from firstTrack to lastTrack.
    if (count == 0 || count > 99 || raw.firstTrack < 1 ||
        raw.lastTrack != raw.firstTrack + static_cast<int>(count) - 1 || raw.lastTrack > 99) {
        return std::nullopt;
    }
    DiscToc toc;
    toc.firstTrack = raw.firstTrack;
    toc.lastTrack = raw.lastTrack;
    // The lead-out must not be negative and must lie within the last addressable frame.
    toc.leadOut = raw.leadOutLsn + kLeadInFrames;
    if (raw.leadOutLsn < 0 || toc.leadOut > kLastDiscFrame) {
        return std::nullopt;
    }
    for (size_t i = 0; i < count; ++i) {
        const RawTocTrack& track = raw.tracks[i];
        if (track.number != raw.firstTrack + static_cast<int>(i) || track.startLsn < 0) {
            return std::nullopt;
        }
        // Starts must strictly increase. For example, starts 0 and 15000 with the lead-out at
        // 30000 give tracks at 150 and 15150, each 15000 frames long.
        const int32_t nextLsn = i + 1 < count ? raw.tracks[i + 1].startLsn : raw.leadOutLsn;
        if (nextLsn <= track.startLsn) {
            return std::nullopt;
        }
        toc.tracks.push_back(TocTrack{.number = track.number,
                                      .audio = track.audio,
                                      .start = track.startLsn + kLeadInFrames,
                                      .length = nextLsn - track.startLsn});
        // Pre-emphasis is recorded as a list of track numbers in the disc's codes, not on each
        // track.
        if (track.preEmphasis) {
            toc.codes.preEmphasised.push_back(track.number);
        }
    }
    return toc;
}
