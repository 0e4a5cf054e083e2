#pragma once
// What an online database says about a disc, cleaned for showing: one release (or freedb entry)
// with the song titles of the medium that is this disc.
#include <QString>
#include <QStringList>
#include <vector>

#include "disc/release_facts.h"

struct FoundRelease {
    QString artist, title;
    QString year, country;  // empty where the database does not say
    QString category;       // the first genre or tag; empty when there is none
    QStringList songs;      // song k is songs[k - 1]
    int trackCount = 0;     // of the medium chosen
    QString source;         // "MusicBrainz" or "gnudb"
    ReleaseFacts facts;     // whole texts and ids, for tagging a rip; from MusicBrainz only
};

struct LookupOutcome {
    enum class Kind { Found, NoMatch, Failed };
    Kind kind = Kind::NoMatch;
    QString reason;  // for Failed, in words for the person
    std::vector<FoundRelease> releases;
};
