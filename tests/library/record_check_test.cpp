#include "library/record_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "library/disc_record.h"

namespace {

// A cost is sound when the 6 characters it is shown in read back as the cost: what a person
// types into the cost entry ("1234", "-999.9") must never make the disc damage.
TEST(RecordCheck, ACostFitsWhenItsShownTextReadsBackAsTheCost) {
    const struct {
        double cost;
        bool fits;
    } cases[] = {
        {0.0, true},      {9.99, true},     {999.99, true},     {1234.0, true},
        {-999.9, true},   {12345.0, true},  {123456.0, true},   {1234.5, true},
        {1234.56, false}, {12345.6, false}, {1234567.0, false}, {1000000.0, false},
        {-1234.5, false}, {0.001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        DiscRecord record;
        record.artist = "Artist";
        record.title = "Title";
        record.cost = c.cost;
        const DiscRecordBytes bytes = SerializeDiscRecord(record);
        const std::vector<std::string> faults = DiscRecordFaults(bytes);
        if (c.fits) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults.front(), "the cost does not fit its 6 characters");
        }
    }
}

// Each fault named in its words; a check of what is shown of a disc (the disks window's pass over
// every record) leaves the slack past the song count and the saved program to the readers of
// whole records.
TEST(RecordCheck, NamesEachFaultAndTheShownReachLeavesOutOnlyTheSlackAndTheProgram) {
    DiscRecord sound;
    sound.artist = "Artist";
    sound.title = "Title";
    sound.songCount = 3;
    for (int k = 0; k < 3; ++k) {
        sound.songTable[k] = {"Song", {0, static_cast<int16_t>(2 + 3 * k), 0, 3, 0, 0}};
    }
    // Song k's entry starts at 110 + 63 * (k - 1); its times 51 bytes in, two bytes each.
    constexpr std::size_t kSong2 = 110 + 63;
    const struct {
        const char* fault;
        std::function<void(DiscRecordBytes&)> damage;
        bool shown;  // found by the shown reach too
    } cases[] = {
        {"the artist's length 40 is more than 30", [](DiscRecordBytes& b) { b[4] = 40; }, true},
        {"the song 2 title's length 60 is more than 50", [](DiscRecordBytes& b) { b[kSong2] = 60; },
         true},
        {"song 2: length seconds 61 outside 0..59",
         [](DiscRecordBytes& b) { b[kSong2 + 51 + 8] = 61; }, true},
        {"song 2 has no length", [](DiscRecordBytes& b) { b[kSong2 + 51 + 6] = 0; }, true},
        {"song 2 title holds a control character", [](DiscRecordBytes& b) { b[kSong2 + 2] = 0x07; },
         true},
        {"the artist holds a control character", [](DiscRecordBytes& b) { b[5] = 0x7F; }, true},
        {"song 4 lies past the song count 3 but is not empty",
         [](DiscRecordBytes& b) { b[kSong2 + 2 * 63 + 51 + 6] = 1; }, false},
        {"the saved-program flag is 2, not 0 or 1", [](DiscRecordBytes& b) { b[3260] = 2; }, false},
        {"entry 1 of the saved program names track 9 of 3",
         [](DiscRecordBytes& b) {
             b[3260] = 1;
             b[3261] = 9;
         },
         false},
    };
    ASSERT_TRUE(DiscRecordFaults(SerializeDiscRecord(sound)).empty());
    ASSERT_TRUE(DiscRecordFaults(SerializeDiscRecord(sound), RecordReach::shown).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        DiscRecordBytes bytes = SerializeDiscRecord(sound);
        c.damage(bytes);
        // The first fault is the one a reader names (a text too long reads on into its field's
        // blank bytes, a second fault).
        const std::vector<std::string> whole = DiscRecordFaults(bytes);
        const std::vector<std::string> shown = DiscRecordFaults(bytes, RecordReach::shown);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(whole.front(), c.fault);
        if (c.shown) {
            EXPECT_EQ(shown, whole);
        } else {
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
    }
}

}  // namespace
