/*
 * Checks the fixed 3361-byte form of a disc record. SerializeDiscRecord writes each field at a set
 * offset and ParseDiscRecord reads them back. ParseDiscRecordHead and DiscFieldsOfBytes read only
 * the bytes before the song table, and TrackTableOf turns the songs into a track table. Each text
 * is a length byte followed by a fixed-width field. Damaged length bytes and counts are clamped on
 * reading, so they never reach past their fields.
 */
#include "library/disc_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include "library/disc_summaries.h"

namespace {

// The sample fills the last song slot and the last program entry so the far end of the layout can
// be checked.
DiscRecord SampleRecord() {
    DiscRecord record;
    record.artist = "Abba";
    record.title = "Gold";
    record.category = "Pop";
    record.purchaseNote = "Gift";
    record.cost = 60.0;
    record.songCount = 2;
    record.songTable[0] = {"Dancing Queen", {0, 2, 0, 3, 51, 12}};
    record.songTable[1] = {"Knowing Me, Knowing You", {3, 53, 12, 4, 2, -1}};
    record.songTable[49] = {"last slot", {99, 59, 74, 1, 2, 3}};
    record.hasSavedProgram = 1;
    record.savedProgram[0] = 2;
    record.savedProgram[1] = 1;
    record.savedProgram[49] = 0x1234;
    return record;
}

TEST(DiscRecordLayout, FieldsSitAtTheirOffsets) {
    const DiscRecordBytes b = SerializeDiscRecord(SampleRecord());
    // 3361 = 110 bytes of fields before the songs, 50 songs of 63 bytes (3150), one saved-program
    // flag and 50 two-byte program entries (100).
    ASSERT_EQ(b.size(), 3361u);
    // Bytes 0 to 3 hold the deleted mark. The texts sit at artist 5 to 34, title 36 to 65,
    // category 67 to 81 and purchase note 83 to 102, each after its length byte.
    EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0);
    EXPECT_EQ(b[4], 4);
    EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 9), "Abba");
    EXPECT_EQ(b[35], 4);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "Gold");
    EXPECT_EQ(b[66], 3);
    EXPECT_EQ(std::string(b.begin() + 67, b.begin() + 70), "Pop");
    EXPECT_EQ(b[82], 4);
    EXPECT_EQ(std::string(b.begin() + 83, b.begin() + 87), "Gift");
    // The cost takes six bytes, 103 to 108, and the song count follows at 109.
    const std::vector<uint8_t> cost(b.begin() + 103, b.begin() + 109);
    EXPECT_EQ(cost, (std::vector<uint8_t>{0x86, 0, 0, 0, 0, 0x70}));
    EXPECT_EQ(b[109], 2);
    // Song 1 at 110: title, then six 16-bit little-endian times from offset 110 + 51.
    EXPECT_EQ(b[110], 13);
    EXPECT_EQ(std::string(b.begin() + 111, b.begin() + 124), "Dancing Queen");
    // The times are 16-bit pairs from 161: start minute, second and frame, then length minute,
    // second and frame. So 163, 167, 169 and 171 are low bytes.
    EXPECT_EQ(b[161], 0);
    EXPECT_EQ(b[163], 2);
    EXPECT_EQ(b[167], 3);
    EXPECT_EQ(b[169], 51);
    EXPECT_EQ(b[171], 12);
    // Song 2 at 173: its negative frame count is two's complement.
    EXPECT_EQ(b[173], 23);
    EXPECT_EQ(b[173 + 51 + 10], 0xFF);
    EXPECT_EQ(b[173 + 51 + 11], 0xFF);
    // Song 50 at 110 + 63 * 49.
    EXPECT_EQ(b[110 + 63 * 49], 9);
    EXPECT_EQ(b[110 + 63 * 49 + 51], 99);
    // The saved-program flag sits at 3260 and little-endian entries follow, so entry 1 is at 3263
    // and entry 49 at 3359 to 3360.
    EXPECT_EQ(b[3260], 1);
    EXPECT_EQ(b[3261], 2);
    EXPECT_EQ(b[3263], 1);
    EXPECT_EQ(b[3359], 0x34);
    EXPECT_EQ(b[3360], 0x12);
}

TEST(DiscRecordLayout, ParsingGivesBackWhatWasWritten) {
    const DiscRecord record = SampleRecord();
    // The round trip must also bring back the negative frame count and the last slots.
    EXPECT_EQ(ParseDiscRecord(SerializeDiscRecord(record)), record);
}

TEST(DiscRecordLayout, DeletedMarkIsLittleEndian) {
    DiscRecord record;
    record.deletedMark = 0x01020304;
    const DiscRecordBytes b = SerializeDiscRecord(record);
    // The low byte 4 comes first and the high byte 1 last.
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(ParseDiscRecord(b).deletedMark, 0x01020304u);
}

TEST(DiscRecordLayout, OverlongTextsAreCutToTheirFields) {
    DiscRecord record;
    record.artist = std::string(40, 'a');
    record.category = std::string(20, 'c');
    record.songTable[0].songTitle = std::string(60, 's');
    const DiscRecordBytes b = SerializeDiscRecord(record);
    // Lengths are clamped to the field widths: 40 to 30, 20 to 15 and 60 to 50.
    EXPECT_EQ(b[4], 30);
    EXPECT_EQ(b[35], 0);  // the title's length byte is untouched by the long artist
    EXPECT_EQ(b[66], 15);
    EXPECT_EQ(b[82], 0);
    EXPECT_EQ(b[110], 50);
    EXPECT_EQ(b[161], 0);  // song 1's times follow its 51 title bytes
}

TEST(DiscRecordLayout, DamagedLengthBytesAndSongCountStayInsideTheRecord) {
    DiscRecordBytes b = SerializeDiscRecord(SampleRecord());
    // The parser clamps each length to its field and the song count to the 50 slots, so no read
    // leaves the 3361 bytes.
    b[4] = 255;              // artist claims more than its 30 bytes
    b[66] = 200;             // category likewise
    b[109] = 99;             // more songs than the table holds
    b[110 + 63 * 49] = 255;  // last song's title
    const DiscRecord record = ParseDiscRecord(b);
    EXPECT_EQ(record.artist.size(), 30u);
    EXPECT_EQ(record.artist.substr(0, 4), "Abba");
    EXPECT_EQ(record.category.size(), 15u);
    EXPECT_EQ(record.songCount, 50);
    EXPECT_EQ(record.songTable[49].songTitle.size(), 50u);
}

TEST(DiscRecordLayout, ShortBufferReadsAsZeros) {
    const DiscRecordBytes full = SerializeDiscRecord(SampleRecord());
    // The 36 bytes end at the title's length byte, so its four text bytes are missing and read as
    // zeros, and so does the song count at 109.
    const std::vector<uint8_t> head(full.begin(), full.begin() + 36);
    const DiscRecord record = ParseDiscRecord(head);
    EXPECT_EQ(record.artist, "Abba");
    EXPECT_EQ(record.title, std::string(4, '\0'));  // its length byte survived, not its text
    EXPECT_EQ(record.songCount, 0);
}

// The pass over every record reads only the bytes before the song table; what it makes of them
// must be what the whole record gives, for plain, Windows-1252 and damaged fields alike.
TEST(DiscRecordLayout, TheHeadAloneGivesTheFieldsOfTheWholeRecord) {
    struct Case {
        const char* name;
        std::function<void(DiscRecord&)> change;
        std::function<void(DiscRecordBytes&)> damage;
    };
    const Case cases[] = {
        {"plain", nullptr, nullptr},
        {"empty texts, no cost",
         [](DiscRecord& r) {
             r.category.clear();
             r.purchaseNote.clear();
             r.cost = 0.0;
         },
         nullptr},
        {"Windows-1252 bytes",
         [](DiscRecord& r) {
             // Bytes above 0x7F must come out of both parsers byte for byte alike.
             r.category = "Caf\xE9 \x80";
             r.purchaseNote = "\x93Quoted\x94 \xFF";
         },
         nullptr},
        {"odd costs", [](DiscRecord& r) { r.cost = -12.345; }, nullptr},
        {"tiny cost", [](DiscRecord& r) { r.cost = 0.001; }, nullptr},
        {"full widths",
         [](DiscRecord& r) {
             r.artist = std::string(30, 'a');
             r.category = std::string(15, 'c');
             r.purchaseNote = std::string(20, 'p');
         },
         nullptr},
        {"length bytes past their fields", nullptr,
         [](DiscRecordBytes& b) {
             // Every length byte claims more than its field, so both parsers must clamp them to
             // the same widths: 30, 30, 15 and 20.
             b[4] = 255;
             b[35] = 40;
             b[66] = 200;
             b[82] = 22;
         }},
        {"a removed record's link", nullptr, [](DiscRecordBytes& b) { b[0] = 7; }},
    };
    for (const Case& c : cases) {
        DiscRecord record = SampleRecord();
        if (c.change) {
            c.change(record);
        }
        DiscRecordBytes bytes = SerializeDiscRecord(record);
        if (c.damage) {
            c.damage(bytes);
        }
        const DiscRecord whole = ParseDiscRecord(bytes);
        const std::span<const uint8_t> head(bytes.data(), kDiscRecordHeadSize);
        const DiscRecordHead fields = ParseDiscRecordHead(head);
        EXPECT_EQ(fields.deletedMark, whole.deletedMark) << c.name;
        EXPECT_EQ(fields.artist, whole.artist) << c.name;
        EXPECT_EQ(fields.title, whole.title) << c.name;
        EXPECT_EQ(fields.category, whole.category) << c.name;
        EXPECT_EQ(fields.purchaseNote, whole.purchaseNote) << c.name;
        EXPECT_EQ(fields.cost, whole.cost) << c.name;
        EXPECT_EQ(DiscFieldsOfBytes(head), DiscFieldsOf(whole)) << c.name;
        // Too few bytes for the head: read as the whole record reads them, zeros after them.
        const std::span<const uint8_t> shortBytes(bytes.data(), 70);
        EXPECT_EQ(DiscFieldsOfBytes(shortBytes), DiscFieldsOf(ParseDiscRecord(shortBytes)))
            << c.name;
    }
}

TEST(DiscRecordLayout, TrackTableOfTakesSongKAsEntryK) {
    const TrackTable table = TrackTableOf(SampleRecord());
    // Song k (slot k - 1) becomes entry k, and entry 0 is not filled from any song.
    EXPECT_EQ(table[1].startSec, 2);
    EXPECT_EQ(table[1].lengthSec, 51);
    EXPECT_EQ(table[2].startMin, 3);
    // Only the first songCount songs are copied.
    EXPECT_EQ(table[3].startMin, 0);  // beyond songCount: empty even though song 50 is filled
    EXPECT_EQ(table[50].startMin, 0);
}

}  // namespace
