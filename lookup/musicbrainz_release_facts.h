#pragma once
// The facts of one MusicBrainz release (web service 2, JSON, asked with
// inc=artist-credits+labels+recordings+release-groups+isrcs+genres) that a rip tags its files
// with, read for the medium that is this disc:
//
//   RELEASE = {"id": MBID, "title": "...", "status": "Official", "date": "1999-05-10",
//              "country": "GB", "barcode": "5099749534728",
//              "artist-credit": [{"name": "...", "joinphrase": " & ",
//                                 "artist": {"id": MBID, "name": "..."}}, ...],
//              "label-info": [{"catalog-number": "...", "label": {"id": MBID, "name": "..."}}],
//              "release-group": {"id": MBID, "first-release-date": "1999",
//                                "primary-type": "Album", "secondary-types": ["Live"]},
//              "media": [MEDIUM, ...]}
//   MEDIUM  = {"position": 2, "format": "CD", "tracks": [
//                 {"id": MBID, "title": "...", "artist-credit": [...],
//                  "recording": {"id": MBID, "isrcs": ["GBAYE9900001"], ...}}, ...]}
//
// Every value is checked for its type; texts are cleaned but kept whole up to a bound far above
// any real title.
#include <QJsonObject>

#include "disc/release_facts.h"

// The longest text kept in the facts, in characters.
constexpr int kLongestFactText = 1000;
// The most ISRCs kept for one recording, and artists for one credit.
constexpr int kMostIsrcs = 8;
constexpr int kMostCredited = 20;

// `medium` is the release's medium that is this disc; `genre` the category already chosen.
ReleaseFacts ReadReleaseFacts(const QJsonObject& release, const QJsonObject& medium);
