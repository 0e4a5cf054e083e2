#pragma once
// The discs the benches fill their libraries with: 12 songs whose times and texts follow from the
// disc's number, so that every disc is its own (its own identity, artist and title).
#include <string>

#include "disc/track_times.h"
#include "library/disc_record.h"
#include "library/record_texts.h"

inline DiscRecord MakeBenchDisc(int n) {
    DiscRecord record;
    record.artist = "Artist " + std::to_string(n * 7919 % 100003);
    record.title = "Title " + std::to_string(n);
    // Blues holds 1 % of the discs, Jazz 30 %, Rock the rest.
    record.category = n % 100 == 1 ? "Blues" : n % 10 >= 2 && n % 10 <= 4 ? "Jazz" : "Rock";
    record.purchaseNote = "Shop " + std::to_string(n % 13);
    record.cost = 5.0 + n % 17;
    record.songCount = 12;
    int start = 150;
    for (int k = 0; k < 12; ++k) {
        const int length = 75 * (120 + k) + n % 75 + (k == 0 ? n / 75 % 4500 : 0);
        record.songTable[k].times = TrackTimesOfFrames(start, length);
        record.songTable[k].songTitle = "Song " + std::to_string(k + 1);
        start += length;
    }
    return record;
}

// Bench disc `n` with every text in Cyrillic letters (so with original texts beside its Latin
// forms), as a collection of Russian discs has them.
inline DiscRecord MakeBenchDiscWithOriginals(int n) {
    DiscRecord record = MakeBenchDisc(n);
    SetRecordText(record, kArtistField, "Исполнитель " + std::to_string(n * 7919 % 100003));
    SetRecordText(record, kTitleField, "Альбом " + std::to_string(n));
    for (int k = 1; k <= record.songCount; ++k) {
        SetRecordText(record, SongField(k), "Песня " + std::to_string(k));
    }
    return record;
}

// MakeBenchDisc, or with `originals` MakeBenchDiscWithOriginals.
inline DiscRecord MakeBenchDisc(int n, bool originals) {
    return originals ? MakeBenchDiscWithOriginals(n) : MakeBenchDisc(n);
}
