/*
 * Merges the facts of a looked-up release into the rip's texts. Empty texts are filled, and texts
 * already set are never overwritten. Tags for the whole release are appended to discComments, and
 * each track's own tags to that song's comments. An empty value adds no tag, and a list adds one
 * tag per entry under the same field name.
 */
#include "rip/release_tags.h"

#include <algorithm>

namespace {

void Add(VorbisComments& tags, const char* field, const std::string& value) {
    if (!value.empty()) {
        tags.push_back({field, value});
    }
}

void AddAll(VorbisComments& tags, const char* field, const std::vector<std::string>& values) {
    for (const std::string& value : values) {
        Add(tags, field, value);
    }
}

void FillIn(std::string& text, const std::string& from) {
    if (text.empty()) {
        text = from;
    }
}

// A CD's media catalogue number is its 13-digit EAN (or a 12-digit UPC with a leading 0).
std::string CatalogOfBarcode(const std::string& barcode) {
    // Any non-digit gives an empty string. Otherwise 13 digits stay as they are and 12 get a
    // leading 0, so "012345678905" becomes "0012345678905". Any other length, empty included,
    // gives an empty string, and FillIn then leaves the catalogue number as it was.
    if (!std::all_of(barcode.begin(), barcode.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    return barcode.size() == 13 ? barcode : barcode.size() == 12 ? "0" + barcode : std::string();
}

}  // namespace

void AddReleaseFacts(const ReleaseFacts& facts, RipTexts& texts) {
    FillIn(texts.artist, facts.artist);
    FillIn(texts.title, facts.title);
    FillIn(texts.genre, facts.genre);
    FillIn(texts.catalog, CatalogOfBarcode(facts.barcode));

    VorbisComments& disc = texts.discComments;
    // Zero or below means unknown and adds nothing. The total is written under both DISCTOTAL and
    // TOTALDISCS.
    if (facts.discNumber > 0) {
        disc.push_back({"DISCNUMBER", std::to_string(facts.discNumber)});
    }
    if (facts.discTotal > 0) {
        disc.push_back({"DISCTOTAL", std::to_string(facts.discTotal)});
        disc.push_back({"TOTALDISCS", std::to_string(facts.discTotal)});
    }
    Add(disc, "DATE", facts.date);
    Add(disc, "ORIGINALDATE", facts.originalDate);
    Add(disc, "LABEL", facts.label);
    Add(disc, "CATALOGNUMBER", facts.catalogNumber);
    Add(disc, "BARCODE", facts.barcode);
    Add(disc, "MEDIA", facts.media);
    Add(disc, "RELEASECOUNTRY", facts.country);
    Add(disc, "RELEASESTATUS", facts.status);
    AddAll(disc, "RELEASETYPE", facts.types);
    Add(disc, "MUSICBRAINZ_ALBUMID", facts.releaseId);
    Add(disc, "MUSICBRAINZ_RELEASEGROUPID", facts.releaseGroupId);
    AddAll(disc, "MUSICBRAINZ_ALBUMARTISTID", facts.artistIds);

    // The per-song lists grow to the release's track count but never shrink, so texts already set
    // for tracks beyond the release's are kept.
    const size_t count = facts.tracks.size();
    texts.songs.resize(std::max(texts.songs.size(), count));
    texts.songArtists.resize(std::max(texts.songArtists.size(), count));
    texts.songComments.resize(std::max(texts.songComments.size(), count));
    texts.isrcs.resize(std::max(texts.isrcs.size(), count));
    for (size_t k = 0; k < count; ++k) {
        const ReleaseTrackFacts& track = facts.tracks[k];
        FillIn(texts.songs[k], track.title);
        // A song by the release's own artist is by the disc's artist as the texts name it, which
        // may be a person's own spelling typed in the library.
        FillIn(texts.songArtists[k], track.artist == facts.artist ? texts.artist : track.artist);
        // Only a track's first ISRC is used, and a track with none leaves the ISRC as it was.
        FillIn(texts.isrcs[k], track.isrcs.empty() ? std::string() : track.isrcs.front());
        // Appended after whatever comments the song already holds.
        VorbisComments& song = texts.songComments[k];
        AddAll(song, "ARTISTS", track.artists);
        AddAll(song, "MUSICBRAINZ_ARTISTID", track.artistIds);
        Add(song, "MUSICBRAINZ_RELEASETRACKID", track.trackId);
        Add(song, "MUSICBRAINZ_TRACKID", track.recordingId);
    }
}
