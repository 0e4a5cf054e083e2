/*
 * Builds the text a disc's verdict is stored as from its track verdicts. It also reads back, from
 * a stored text, the one word a list shows; that text may be this code's own wording or a rip's
 * summary lines.
 */
#include "rip_scan/rip_verdict.h"

#include <algorithm>
#include <cstdio>

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string DiscVerdictText(const std::vector<TrackVerdict>& verdicts) {
    if (verdicts.empty()) {
        return kRipNotInDatabase;
    }
    int accurate = 0, notAccurate = 0, lowest = 0;
    for (const TrackVerdict& verdict : verdicts) {
        if (verdict.kind == TrackVerdictKind::Accurate) {
            // lowest takes the first accurate track's confidence, then the minimum: confidences
            // 12, 7 and 9 give "accurate (confidence 7)".
            lowest = accurate == 0 ? verdict.confidence : std::min(lowest, verdict.confidence);
            ++accurate;
        }
        notAccurate += verdict.kind == TrackVerdictKind::NotAccurate ? 1 : 0;
    }
    const std::string tracks = " (" + std::to_string(accurate) + " of " +
                               std::to_string(verdicts.size()) + " tracks accurate)";
    if (accurate == static_cast<int>(verdicts.size())) {
        return std::string(kRipAccurate) + " (confidence " + std::to_string(lowest) + ")";
    }
    // Example: two accurate tracks and one not accurate give "not accurate (2 of 3 tracks
    // accurate)". Tracks that are neither leave the disc not in the database.
    if (notAccurate > 0) {
        return kRipNotAccurate + tracks;
    }
    return kRipNotInDatabase + (accurate > 0 ? tracks : std::string());
}

std::string RipVerdictWord(const std::string& kept) {
    // A rip's verdict lines end in their summary; a track line names each track's own verdict.
    const size_t summary = kept.rfind("Accurate: ");
    unsigned accurate = 0, tracks = 0;
    // rfind takes the last summary. "Accurate: 10 of 10 tracks" gives accurate. "Accurate: 8 of 10
    // tracks" gives not accurate if any line holds ": not accurate", else not in the database.
    // Zero tracks never count as accurate.
    if (summary != std::string::npos &&
        std::sscanf(kept.c_str() + summary, "Accurate: %u of %u tracks", &accurate, &tracks) == 2) {
        if (tracks > 0 && accurate == tracks) {
            return kRipAccurate;
        }
        return kept.find(": not accurate") != std::string::npos ? kRipNotAccurate
                                                                : kRipNotInDatabase;
    }
    // Texts from DiscVerdictText start with one of these words, matched case-blind; anything else
    // is not verified.
    for (const char* word : {kRipNotAccurate, kRipNotInDatabase, kRipAccurate}) {
        if (StartsWith(kept, word)) {
            return word;
        }
    }
    return kRipNotVerified;
}
