/*
 * Converts a disc record between DiscRecord and its fixed 3361-byte layout, and checks raw bytes
 * against the fields' ranges. The named offsets place every field, and the static_asserts tie them
 * to the header's sizes, so a width change that moves the song table or the program fails to
 * compile. Readers come in three grains: the whole record, only the head before the song table, or
 * the count and one song at a time. The last two return views into the caller's bytes.
 * DiscRecordRangeFaults reads the same offsets without parsing.
 */
#include "library/disc_record.h"

#include <algorithm>
#include <cmath>

#include "library/real48.h"
#include "store/little_endian.h"

namespace {

constexpr std::size_t kDeletedMarkOffset = 0;
constexpr std::size_t kArtistOffset = 4;
constexpr std::size_t kTitleOffset = 35;
constexpr std::size_t kCategoryOffset = 66;
constexpr std::size_t kPurchaseNoteOffset = 82;
constexpr std::size_t kCostOffset = 103;
constexpr std::size_t kSongCountOffset = 109;
constexpr std::size_t kSongTableOffset = 110;
constexpr std::size_t kHasSavedProgramOffset = 3260;
constexpr std::size_t kSavedProgramOffset = 3261;
// The times follow the title's length byte and its 50 bytes of room.
constexpr std::size_t kSongTimesOffset = 1 + kSongTitleWidth;  // within a SongEntry

static_assert(kSongTableOffset == kDiscRecordHeadSize);
static_assert(kSongTableOffset + kMaxTracks * kSongEntrySize == kHasSavedProgramOffset);
static_assert(kSavedProgramOffset + kMaxTracks * 2 == kDiscRecordSize);

// Writes the length byte and then the cut text. The field's unused room is left as it was, which
// is zeros after SerializeDiscRecord's zero-filled start.
void PutText(uint8_t* field, const std::string& text, std::size_t width) {
    const std::size_t length = std::min(text.size(), width);
    field[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, field + 1);
}

std::string_view TextAt(const uint8_t* field, std::size_t width) {
    // Capping by width keeps a damaged length byte from reaching into the next field: a length of
    // 200 in the 30-wide artist gives 30 characters. The view lives only as long as the caller's
    // bytes.
    const std::size_t length = std::min<std::size_t>(field[0], width);
    return std::string_view(reinterpret_cast<const char*>(field + 1), length);
}

double CostAt(const uint8_t* b) {
    Real48Bytes cost{};
    std::copy_n(b + kCostOffset, cost.size(), cost.begin());
    return Real48ToDouble(cost);
}

// The bits are read unsigned and reinterpreted, so 0xFFFF comes back as -1.
int16_t GetInt16(const uint8_t* p) {
    return static_cast<int16_t>(LoadUint16(p));
}

void PutInt16(uint8_t* p, int16_t value) {
    StoreUint16(p, static_cast<uint16_t>(value));
}

}  // namespace

DiscRecordBytes SerializeDiscRecord(const DiscRecord& record) {
    // Value-initialized, so every byte outside a field's used length comes out 0.
    DiscRecordBytes bytes{};
    uint8_t* b = bytes.data();
    StoreInt32(b + kDeletedMarkOffset, static_cast<int32_t>(record.deletedMark));
    PutText(b + kArtistOffset, record.artist, kArtistWidth);
    PutText(b + kTitleOffset, record.title, kTitleWidth);
    PutText(b + kCategoryOffset, record.category, kCategoryWidth);
    PutText(b + kPurchaseNoteOffset, record.purchaseNote, kPurchaseNoteWidth);
    const Real48Bytes cost = DoubleToReal48(record.cost);
    std::copy(cost.begin(), cost.end(), b + kCostOffset);
    b[kSongCountOffset] = std::min<uint8_t>(record.songCount, kMaxTracks);
    // All 50 entries are written whatever the count, so entries past it carry whatever the
    // record's table holds.
    for (std::size_t k = 0; k < kMaxTracks; ++k) {
        uint8_t* entry = b + kSongTableOffset + k * kSongEntrySize;
        const SongEntry& song = record.songTable[k];
        PutText(entry, song.songTitle, kSongTitleWidth);
        uint8_t* times = entry + kSongTimesOffset;
        PutInt16(times + 0, song.times.startMin);
        PutInt16(times + 2, song.times.startSec);
        PutInt16(times + 4, song.times.startFrame);
        PutInt16(times + 6, song.times.lengthMin);
        PutInt16(times + 8, song.times.lengthSec);
        PutInt16(times + 10, song.times.lengthFrame);
    }
    // Stored as given, not narrowed to 0 or 1.
    b[kHasSavedProgramOffset] = record.hasSavedProgram;
    for (std::size_t i = 0; i < kMaxTracks; ++i) {
        StoreUint16(b + kSavedProgramOffset + 2 * i, record.savedProgram[i]);
    }
    return bytes;
}

// There is no size check here: the caller must pass at least kDiscRecordHeadSize bytes.
DiscRecordHead ParseDiscRecordHead(std::span<const uint8_t> bytes) {
    const uint8_t* b = bytes.data();
    DiscRecordHead head;
    head.deletedMark = static_cast<uint32_t>(LoadInt32(b + kDeletedMarkOffset));
    head.artist = TextAt(b + kArtistOffset, kArtistWidth);
    head.title = TextAt(b + kTitleOffset, kTitleWidth);
    head.category = TextAt(b + kCategoryOffset, kCategoryWidth);
    head.purchaseNote = TextAt(b + kPurchaseNoteOffset, kPurchaseNoteWidth);
    head.cost = CostAt(b);
    return head;
}

int ParseSongCount(std::span<const uint8_t> bytes) {
    return std::min<int>(bytes[kSongCountOffset], static_cast<int>(kMaxTracks));
}

SongEntryView ParseSongEntry(std::span<const uint8_t> bytes, std::size_t k) {
    // Song k (counted from 0) starts at 110 + 63k, so k = 2 starts at 236 and its times at 287.
    // Neither k nor the span's size is checked.
    const uint8_t* entry = bytes.data() + kSongTableOffset + k * kSongEntrySize;
    const uint8_t* times = entry + kSongTimesOffset;
    SongEntryView song;
    song.songTitle = TextAt(entry, kSongTitleWidth);
    song.times.startMin = GetInt16(times + 0);
    song.times.startSec = GetInt16(times + 2);
    song.times.startFrame = GetInt16(times + 4);
    song.times.lengthMin = GetInt16(times + 6);
    song.times.lengthSec = GetInt16(times + 8);
    song.times.lengthFrame = GetInt16(times + 10);
    return song;
}

DiscRecord ParseDiscRecord(std::span<const uint8_t> bytes) {
    DiscRecordBytes whole;
    const uint8_t* b = bytes.data();
    // A short span is copied into a zero-filled full-size buffer, so every read below stays inside
    // it. A longer span is read in place, and its extra bytes are ignored.
    if (bytes.size() < whole.size()) {
        whole.fill(0);
        std::copy(bytes.begin(), bytes.end(), whole.begin());
        b = whole.data();
    }
    const DiscRecordHead head = ParseDiscRecordHead({b, kDiscRecordHeadSize});
    DiscRecord record;
    record.deletedMark = head.deletedMark;
    // The head's views may point into the local buffer, so they are copied into strings here,
    // before that buffer goes out of scope.
    record.artist = head.artist;
    record.title = head.title;
    record.category = head.category;
    record.purchaseNote = head.purchaseNote;
    record.cost = head.cost;
    record.songCount = static_cast<uint8_t>(ParseSongCount({b, kDiscRecordSize}));
    for (std::size_t k = 0; k < kMaxTracks; ++k) {
        const SongEntryView song = ParseSongEntry({b, kDiscRecordSize}, k);
        record.songTable[k] = SongEntry{std::string(song.songTitle), song.times};
    }
    record.hasSavedProgram = b[kHasSavedProgramOffset];
    for (std::size_t i = 0; i < kMaxTracks; ++i) {
        record.savedProgram[i] = LoadUint16(b + kSavedProgramOffset + 2 * i);
    }
    return record;
}

TrackTable TrackTableOf(const DiscRecord& record) {
    // Entry 0 and the entries past the count keep their value-initialized state; song k goes to
    // entry k.
    TrackTable table{};
    const int songs = std::min<int>(record.songCount, kMaxTracks);
    for (int k = 1; k <= songs; ++k) {
        table[k] = record.songTable[k - 1].times;
    }
    return table;
}

namespace {

// The name is used in fault text, and largest is the top of the allowed range; the bottom is
// always 0.
struct TimeField {
    const char* name;
    int largest;
};
// The six 16-bit values of a song's TrackTimes, in their order. A song lasts at most 99 minutes;
// where it starts is only bounded by its field, since libraries hold discs of more than 99
// minutes in all.
constexpr TimeField kTimeFields[6] = {
    {"start minutes", 32767}, {"start seconds", 59},  {"start frames", kFramesPerSecond - 1},
    {"length minutes", 99},   {"length seconds", 59}, {"length frames", kFramesPerSecond - 1},
};

}  // namespace

std::vector<std::string> DiscRecordRangeFaults(std::span<const uint8_t> bytes, RecordReach reach) {
    std::vector<std::string> faults;
    // A short span gets only this fault, since every read below assumes the full size.
    if (bytes.size() < kDiscRecordSize) {
        faults.push_back("the record is shorter than " + std::to_string(kDiscRecordSize) +
                         " bytes");
        return faults;
    }
    const uint8_t* b = bytes.data();
    // The fault's words are made only for a fault: every reader of the library passes each record
    // through here, and a sound one should cost no more than reading its bytes.
    auto text = [&faults, b](const auto& name, std::size_t offset, std::size_t width) {
        if (b[offset] > width) {
            faults.push_back("the " + std::string(name()) + "'s length " +
                             std::to_string(b[offset]) + " is more than " + std::to_string(width));
        }
    };
    text([] { return "artist"; }, kArtistOffset, kArtistWidth);
    text([] { return "title"; }, kTitleOffset, kTitleWidth);
    text([] { return "category"; }, kCategoryOffset, kCategoryWidth);
    text([] { return "purchase note"; }, kPurchaseNoteOffset, kPurchaseNoteWidth);
    Real48Bytes cost{};
    std::copy(b + kCostOffset, b + kCostOffset + cost.size(), cost.begin());
    if (!std::isfinite(Real48ToDouble(cost))) {
        faults.push_back("the cost is not a finite number");
    }
    const int songs = b[kSongCountOffset];
    if (songs > static_cast<int>(kMaxTracks)) {
        faults.push_back("the song count " + std::to_string(songs) + " is more than 50");
    }
    // `whole` checks all 50 entries. `shown` stops at the count, capped at 50.
    const int checked = reach == RecordReach::whole ? static_cast<int>(kMaxTracks)
                                                    : std::min(songs, static_cast<int>(kMaxTracks));
    for (int k = 0; k < checked; ++k) {
        const uint8_t* entry = b + kSongTableOffset + static_cast<std::size_t>(k) * kSongEntrySize;
        const auto song = [k] { return "song " + std::to_string(k + 1); };
        // An entry past the count counts as empty when its title length byte and its 12 time bytes
        // are all zero. The title room after the length byte is not looked at.
        if (k >= songs) {
            bool empty = entry[0] == 0;
            for (std::size_t i = 0; i < 12 && empty; ++i) {
                empty = entry[kSongTimesOffset + i] == 0;
            }
            if (!empty) {
                faults.push_back(song() + " lies past the song count " + std::to_string(songs) +
                                 " but is not empty");
            }
            continue;
        }
        text([&song] { return song() + " title"; }, static_cast<std::size_t>(entry - b),
             kSongTitleWidth);
        // Each value is read as signed and must lie in 0..largest; a length of 60 seconds in song
        // 3 gives "song 3: length seconds 60 outside 0..59".
        for (std::size_t i = 0; i < 6; ++i) {
            const int value = GetInt16(entry + kSongTimesOffset + 2 * i);
            if (value < 0 || value > kTimeFields[i].largest) {
                faults.push_back(song() + ": " + kTimeFields[i].name + " " + std::to_string(value) +
                                 " outside 0.." + std::to_string(kTimeFields[i].largest));
            }
        }
    }
    if (reach == RecordReach::shown) {
        return faults;
    }
    if (b[kHasSavedProgramOffset] > 1) {
        faults.push_back("the saved-program flag is " + std::to_string(b[kHasSavedProgramOffset]) +
                         ", not 0 or 1");
    }
    // Program entries are checked only when the flag is exactly 1. An entry of 0 passes as an
    // empty slot, and any value above the song count (capped at 50) names no song.
    for (std::size_t i = 0; i < kMaxTracks && b[kHasSavedProgramOffset] == 1; ++i) {
        const int track = LoadUint16(b + kSavedProgramOffset + 2 * i);
        if (track > std::min(songs, static_cast<int>(kMaxTracks))) {
            faults.push_back("entry " + std::to_string(i + 1) +
                             " of the saved program names track " + std::to_string(track) + " of " +
                             std::to_string(songs));
        }
    }
    return faults;
}
