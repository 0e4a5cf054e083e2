#pragma once
// The library's record of one disc, and its exact layout in the data file.
//
// DiscRecord on disk: 3361 bytes, integers little-endian, a text is a length byte followed by room
// for its longest value (the bytes after the text mean nothing).
//
//   OFFSET  SIZE  FIELD
//        0     4  deletedMark      0 in every live record; the store's free-list link otherwise
//        4    31  artist           text, up to 30 characters
//       35    31  title            text, up to 30 characters
//       66    16  category         text, up to 15 characters
//       82    21  purchaseNote     text, up to 20 characters
//      103     6  cost             6-byte real (see real48.h)
//      109     1  songCount        0..50
//      110  3150  songTable        50 SongEntry of 63 bytes; song k at 110 + 63 * (k - 1)
//     3260     1  hasSavedProgram  1 when a track program is saved with the disc
//     3261   100  savedProgram     50 16-bit track numbers in play order, 0 for an empty slot
//
// SongEntry: songTitle (text, up to 50 characters: 51 bytes), then the track's TrackTimes as six
// 16-bit numbers (start minute, second, frame, length minute, second, frame): 63 bytes.
//
// Texts hold Windows-1252 bytes, one byte a character, so that the widths above hold. A text those
// bytes cannot hold is stored in its Latin form, and its original beside it (record_texts.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disc/track_times.h"
#include "library/disc_facts.h"
#include "library/record_originals.h"

constexpr std::size_t kDiscRecordSize = 3361;
constexpr std::size_t kSongEntrySize = 63;
constexpr std::size_t kArtistWidth = 30;
constexpr std::size_t kTitleWidth = 30;
constexpr std::size_t kCategoryWidth = 15;
constexpr std::size_t kPurchaseNoteWidth = 20;
constexpr std::size_t kSongTitleWidth = 50;

struct SongEntry {
    std::string songTitle;
    TrackTimes times;

    bool operator==(const SongEntry& other) const {
        const TrackTimes& a = times;
        const TrackTimes& b = other.times;
        return songTitle == other.songTitle && a.startMin == b.startMin &&
               a.startSec == b.startSec && a.startFrame == b.startFrame &&
               a.lengthMin == b.lengthMin && a.lengthSec == b.lengthSec &&
               a.lengthFrame == b.lengthFrame;
    }
};

// Song k (1..50) is songTable[k - 1].
using SongTable = std::array<SongEntry, kMaxTracks>;

struct DiscRecord {
    uint32_t deletedMark = 0;
    std::string artist;
    std::string title;
    std::string category;
    std::string purchaseNote;
    double cost = 0.0;
    uint8_t songCount = 0;
    SongTable songTable{};
    uint8_t hasSavedProgram = 0;
    std::array<uint16_t, kMaxTracks> savedProgram{};
    // Not in the record's bytes: the library keeps them in its companion file (library_texts.h).
    RecordOriginals originals;
    // Not in the record's bytes either: kept with the originals (disc_facts_store.h).
    DiscFacts facts;

    bool operator==(const DiscRecord&) const = default;
};

using DiscRecordBytes = std::array<uint8_t, kDiscRecordSize>;

// Texts longer than their field are cut to it; a song count above 50 is written as 50.
DiscRecordBytes SerializeDiscRecord(const DiscRecord& record);

// Reads a record from `bytes` (at least kDiscRecordSize of them; missing bytes read as 0). A length
// byte larger than its field is taken as the field's width and a song count above 50 as 50, so
// that a damaged record can never lead a reader past its end.
DiscRecord ParseDiscRecord(std::span<const uint8_t> bytes);

// The bytes of a record before its song table: all its fields but the songs and the program.
constexpr std::size_t kDiscRecordHeadSize = 110;

// Those fields as ParseDiscRecord reads them, the texts pointing into `bytes`, without making the
// whole record: for a reader of every record that needs only these.
struct DiscRecordHead {
    uint32_t deletedMark = 0;
    std::string_view artist;
    std::string_view title;
    std::string_view category;
    std::string_view purchaseNote;
    double cost = 0.0;
};
// `bytes` holds at least kDiscRecordHeadSize bytes.
DiscRecordHead ParseDiscRecordHead(std::span<const uint8_t> bytes);

// The record's song count as ParseDiscRecord reads it (at most 50), and its song k (0..49), the
// title pointing into `bytes`: for a reader of every record that looks at the songs without
// making the record. `bytes` holds at least kDiscRecordSize bytes.
struct SongEntryView {
    std::string_view songTitle;
    TrackTimes times;
};
int ParseSongCount(std::span<const uint8_t> bytes);
SongEntryView ParseSongEntry(std::span<const uint8_t> bytes, std::size_t k);

// The fields of a stored record that lie outside their ranges, one line each: a text longer than
// its field, a song count above 50, a song entry past the count that is not empty, a song time
// outside 0..59 seconds or 0..74 frames, a negative start, a length over 99 minutes, a
// saved-program flag other than 0 or 1 or a program entry that names no song, a cost that is not a
// finite number. Empty for a sound record. ParseDiscRecord reads such a record safely but not as it
// was written.
//
// How much of a record a check covers. `shown`: what a person is shown of the disc, its fields
// and its songs up to the count, leaving out the entries past the count and the saved program,
// for a pass over every record that reads only the fields: those bytes are four fifths of a record
// and would be read for nothing else. The readers of whole records check the whole.
enum class RecordReach { whole, shown };
std::vector<std::string> DiscRecordRangeFaults(std::span<const uint8_t> bytes,
                                               RecordReach reach = RecordReach::whole);

// The record's songs 1..songCount as a track table (entry k = song k), as a drive would report it.
TrackTable TrackTableOf(const DiscRecord& record);
