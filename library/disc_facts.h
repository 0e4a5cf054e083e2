#pragma once
// What the library knows of a disc beyond its 3361-byte record: where a lookup found it
// (MusicBrainz ids, date, label, catalogue number, barcode, ISRCs), its texts that are longer than
// their fields and where its rip is with the
// rip's verification verdict. Kept with the disc's original texts in the disc facts store
// (disc_facts_store.h), removed with the disc, carried by export, import and repair.
#include <string>
#include <vector>

struct DiscFacts {
    std::string releaseId;       // MusicBrainz release
    std::string releaseGroupId;  // MusicBrainz release group
    std::string artistId;        // MusicBrainz artists of the release, ';' between two
    std::string date;            // as the release gives it: YYYY, YYYY-MM or YYYY-MM-DD
    std::string label;
    std::string catalogueNumber;
    std::string barcode;
    // Track k (1..) is element k - 1; an empty string where a track has none.
    std::vector<std::string> trackIds;      // MusicBrainz track
    std::vector<std::string> recordingIds;  // MusicBrainz recording
    std::vector<std::string> isrcs;         // ';' between two ISRCs of one track
    std::string ripSheet;                   // the rip's cue sheet
    std::string ripVerdict;                 // its verification verdict as the rip reported it
    // Field f (record_originals.h) is element f: a text longer than its field (from a lookup,
    // CD-Text, a sheet), whole, UTF-8. It counts only while the field still shows its beginning
    // (WholeText in record_texts.h), so a field changed by code that does not know of it never
    // shows a stale one.
    std::vector<std::string> wholeTexts;

    bool Empty() const { return *this == DiscFacts{}; }
    bool operator==(const DiscFacts&) const = default;
};
