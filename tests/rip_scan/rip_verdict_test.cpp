// A rip's verdict as the library keeps it, and the word the list of rips shows for each kept form.
#include "rip_scan/rip_verdict.h"

#include <gtest/gtest.h>

namespace {

// The confidence is 0 unless given, and the last field is always false.
TrackVerdict Track(int number, TrackVerdictKind kind, int confidence = 0) {
    return {number, kind, confidence, false};
}

// The disc's confidence is the lowest of its tracks: 12 and 5 give 5. Any track not accurate makes
// the disc not accurate. Otherwise a track not in the database makes the disc not in the database.
// The count of accurate tracks is added unless that verdict has none accurate, and an empty track
// list also counts as not in the database.
TEST(RipVerdict, ADiscIsAccurateOnlyWhenEveryTrackIs) {
    using K = TrackVerdictKind;
    const struct {
        std::vector<TrackVerdict> tracks;
        std::string text;
    } cases[] = {
        {{Track(1, K::Accurate, 12), Track(2, K::Accurate, 5)}, "accurate (confidence 5)"},
        {{Track(1, K::Accurate, 12), Track(2, K::NotAccurate)},
         "not accurate (1 of 2 tracks accurate)"},
        {{Track(1, K::NotInDatabase), Track(2, K::NotAccurate)},
         "not accurate (0 of 2 tracks accurate)"},
        {{Track(1, K::Accurate, 3), Track(2, K::NotInDatabase)},
         "not in the database (1 of 2 tracks accurate)"},
        {{Track(1, K::NotInDatabase)}, "not in the database"},
        {{}, "not in the database"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiscVerdictText(c.tracks), c.text);
        // The word is the text up to " (". When the text has no " (", find gives npos and substr
        // keeps the whole text.
        EXPECT_EQ(RipVerdictWord(DiscVerdictText(c.tracks)), c.text.substr(0, c.text.find(" (")));
    }
}

// Empty or unknown text reads as not verified, and the case of the letters does not matter. A
// report of several lines is judged by its lines, so one track that is not accurate makes the
// whole report not accurate.
TEST(RipVerdict, WordsOfEachKeptForm) {
    const struct {
        const char* kept;
        const char* word;
    } cases[] = {
        {"", "not verified"},
        {"accurate (confidence 12)", "accurate"},
        {"Not accurate", "not accurate"},
        {"not in the database", "not in the database"},
        {"Track 01: accurate (confidence 3) v1\nAccurate: 1 of 1 tracks\n", "accurate"},
        {"Track 01: accurate (confidence 3) v1\nTrack 02: not accurate\nAccurate: 1 of 2 tracks\n",
         "not accurate"},
        {"Track 01: not in the database\nAccurate: 0 of 1 tracks\n", "not in the database"},
        {"something else", "not verified"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RipVerdictWord(c.kept), c.word) << c.kept;
    }
}

}  // namespace
