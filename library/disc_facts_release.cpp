/*
 * Converts between the release facts a lookup returns and the flat DiscFacts kept with a disc.
 * Going in, each list of artist ids or track ISRCs is joined with ';' into one string; coming out,
 * those strings are split again. DiscFactsOfRelease overwrites only the release-derived fields of
 * the DiscFacts it is given and trims trailing empty track values. ReleaseFactsOfDisc rebuilds the
 * release and drops every id that fails IsMusicBrainzId.
 */
#include "library/disc_facts_release.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr char kSeparator = ';';

// Empty values are skipped, so no separator is doubled: {"a", "", "b"} gives "a;b", and a list of
// only empty values gives "".
std::string Joined(const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& value : values) {
        if (value.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += kSeparator;
        }
        out += value;
    }
    return out;
}

// Empty pieces are dropped, so "a;;b;" gives {"a", "b"}. When no separator is left, find returns
// npos and min clamps it to the rest's size, so the last piece is taken whole and remove_prefix
// empties the view, ending the loop.
std::vector<std::string> Split(std::string_view joined) {
    std::vector<std::string> values;
    while (!joined.empty()) {
        const std::size_t end = std::min(joined.find(kSeparator), joined.size());
        if (end > 0) {
            values.emplace_back(joined.substr(0, end));
        }
        joined.remove_prefix(std::min(end + 1, joined.size()));
    }
    return values;
}

std::string IdOrEmpty(const std::string& id) {
    return IsMusicBrainzId(id) ? id : std::string();
}

}  // namespace

bool IsMusicBrainzId(std::string_view id) {
    // Only the length and the character set are checked, so a dash may sit anywhere; upper-case
    // hex digits fail.
    return id.size() == 36 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
           });
}

DiscFacts DiscFactsOfRelease(const ReleaseFacts& release, DiscFacts kept) {
    kept.releaseId = release.releaseId;
    kept.releaseGroupId = release.releaseGroupId;
    kept.artistId = Joined(release.artistIds);
    kept.date = release.date;
    kept.label = release.label;
    kept.catalogueNumber = release.catalogNumber;
    kept.barcode = release.barcode;
    // The lists are cleared before refilling so they hold only this release's tracks; fields not
    // set here, such as the rip sheet and whole texts, keep kept's values.
    kept.trackIds.clear();
    kept.recordingIds.clear();
    kept.isrcs.clear();
    for (const ReleaseTrackFacts& track : release.tracks) {
        kept.trackIds.push_back(track.trackId);
        kept.recordingIds.push_back(track.recordingId);
        // Each track's ISRCs become one joined string at the track's own index, so index k of all
        // three lists describes track k.
        kept.isrcs.push_back(Joined(track.isrcs));
    }
    // A track list that says nothing is not kept, so that a release without track ids compares
    // equal to none.
    const auto trim = [](std::vector<std::string>& values) {
        while (!values.empty() && values.back().empty()) {
            values.pop_back();
        }
    };
    trim(kept.trackIds);
    trim(kept.recordingIds);
    trim(kept.isrcs);
    return kept;
}

ReleaseFacts ReleaseFactsOfDisc(const DiscFacts& facts) {
    ReleaseFacts release;
    release.releaseId = IdOrEmpty(facts.releaseId);
    release.releaseGroupId = IdOrEmpty(facts.releaseGroupId);
    for (const std::string& id : Split(facts.artistId)) {
        if (IsMusicBrainzId(id)) {
            release.artistIds.push_back(id);
        }
    }
    release.date = facts.date;
    release.label = facts.label;
    release.catalogNumber = facts.catalogueNumber;
    release.barcode = facts.barcode;
    // The three lists can differ in length after DiscFactsOfRelease trims each one separately, so
    // the longest decides the track count, and `at` reads a missing value as empty.
    const std::size_t tracks =
        std::max({facts.trackIds.size(), facts.recordingIds.size(), facts.isrcs.size()});
    const auto at = [](const std::vector<std::string>& values, std::size_t k) {
        return k < values.size() ? values[k] : std::string();
    };
    for (std::size_t k = 0; k < tracks; ++k) {
        ReleaseTrackFacts track;
        track.trackId = IdOrEmpty(at(facts.trackIds, k));
        track.recordingId = IdOrEmpty(at(facts.recordingIds, k));
        track.isrcs = Split(at(facts.isrcs, k));
        release.tracks.push_back(std::move(track));
    }
    return release;
}
