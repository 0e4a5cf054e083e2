#pragma once
// What an online database knows about the release a disc belongs to, beyond the texts the
// library's record holds: the ids other programs find an album by, its label, dates and the
// place of this disc among the release's media. Plain data with whole texts (UTF-8), so that a
// rip can tag its files from it and the per-disc store can keep it; an empty text is unknown.
#include <string>
#include <vector>

struct ReleaseTrackFacts {
    std::string title;
    std::string artist;                  // the credit as written: "A feat. B"
    std::vector<std::string> artists;    // each artist credited, by name
    std::vector<std::string> artistIds;  // their MusicBrainz ids, in the same order
    std::string trackId, recordingId;    // MusicBrainz release track and recording ids
    std::vector<std::string> isrcs;      // the recording's
};

struct ReleaseFacts {
    std::string releaseId, releaseGroupId;  // MusicBrainz ids
    std::string title, artist;              // the release's title and artist credit
    std::vector<std::string> artistIds;     // the release's credited artists' ids
    std::string date, originalDate;         // "1999-05-10", "1999" or empty
    std::string label, catalogNumber, barcode;
    std::string media;               // of this disc's medium: "CD"
    std::string country;             // "GB", "XE"
    std::string status;              // "official"
    std::vector<std::string> types;  // "album", then secondary types: "live"
    std::string genre;
    int discNumber = 0, discTotal = 0;      // this disc's medium, of how many; 0 unknown
    std::vector<ReleaseTrackFacts> tracks;  // of this disc's medium; track k is tracks[k - 1]

    bool Empty() const { return releaseId.empty() && title.empty() && tracks.empty(); }
};
