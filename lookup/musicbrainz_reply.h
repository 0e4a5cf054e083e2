#pragma once
// A MusicBrainz web service (version 2, JSON) answer to a disc id or table-of-contents lookup,
// read into the releases it names. Either a disc with its releases or, for a fuzzy lookup, a
// release list:
//
//   {"id": "<disc id>", "sectors": N, "offsets": [...], "releases": [RELEASE, ...]}
//   {"release-count": N, "release-offset": 0, "releases": [RELEASE, ...]}
//
//   RELEASE = {"title": "...", "date": "1999-05-10", "country": "GB",
//              "artist-credit": [{"name": "...", "joinphrase": " & "}, ...],
//              "genres": [{"name": "rock", "count": 3}, ...], "tags": [{"name": ...}, ...],
//              "media": [{"position": 2, "track-count": 10,
//                         "discs": [{"id": "<disc id>", ...}, ...],
//                         "tracks": [{"position": 1, "title": "...", "length": 213000}, ...]}]}
//
// Every value is checked for its type; a value of another type counts as absent.
#include <QByteArray>
#include <QString>
#include <vector>

#include "lookup/found_release.h"
#include "lookup/lookup_disc.h"

struct MusicBrainzReply {
    bool readable = false;  // false: not JSON, or not an object
    std::vector<FoundRelease> releases;
};

// The most releases taken from one answer, and media and tracks looked at in one release.
constexpr int kMostReleases = 25;
constexpr int kMostMedia = 100;
constexpr int kMostTracks = 99;

MusicBrainzReply ReadMusicBrainzReply(const QByteArray& body, const LookupDisc& disc);
