/*
 * Converts a DiscRecord to and from its fixed layout of kDiscRecordSize bytes, and builds the
 * track table that its song times form. Text fields are a length byte followed by up to the
 * field's width of characters, integers are little-endian, the cost is a Real48, and the song
 * table holds kMaxTracks entries, each a title and six 16-bit times. ParseDiscRecord takes a span
 * of any length, and TrackTableOf numbers tracks from 1.
 */
#include "store/library/disc_record.h"

#include <algorithm>

#include "store/library/real48.h"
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
constexpr std::size_t kSongTimesOffset = 1 + kSongTitleWidth;  // within a SongEntry

// The song table ends exactly where the saved-program flag begins, and the saved program's
// kMaxTracks 16-bit numbers end exactly at the record's end.
static_assert(kSongTableOffset + kMaxTracks * kSongEntrySize == kHasSavedProgramOffset);
static_assert(kSavedProgramOffset + kMaxTracks * 2 == kDiscRecordSize);

// Text longer than width is cut. Bytes after the text are left as they were, which in
// SerializeDiscRecord are zero.
void PutText(uint8_t* field, const std::string& text, std::size_t width) {
    const std::size_t length = std::min(text.size(), width);
    field[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, field + 1);
}

// The stored length is capped at the field's width, so a length byte too large for its field never
// reads into the next field.
std::string GetText(const uint8_t* field, std::size_t width) {
    const std::size_t length = std::min<std::size_t>(field[0], width);
    return std::string(reinterpret_cast<const char*>(field + 1), length);
}

int16_t GetInt16(const uint8_t* p) {
    return static_cast<int16_t>(LoadUint16(p));
}

void PutInt16(uint8_t* p, int16_t value) {
    StoreUint16(p, static_cast<uint16_t>(value));
}

}  // namespace

// All kMaxTracks song entries are written whatever songCount says, and songCount is stored capped
// at kMaxTracks.
DiscRecordBytes SerializeDiscRecord(const DiscRecord& record) {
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
    b[kHasSavedProgramOffset] = record.hasSavedProgram;
    for (std::size_t i = 0; i < kMaxTracks; ++i) {
        StoreUint16(b + kSavedProgramOffset + 2 * i, record.savedProgram[i]);
    }
    return bytes;
}

DiscRecord ParseDiscRecord(std::span<const uint8_t> bytes) {
    // A span shorter than a record is copied into a zero-filled whole record, so missing bytes
    // read as zeros and empty text. The 110 bytes up to the song table give every field, an empty
    // song table and no saved program. Bytes past kDiscRecordSize are ignored.
    DiscRecordBytes whole{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
    const uint8_t* b = whole.data();
    DiscRecord record;
    record.deletedMark = static_cast<uint32_t>(LoadInt32(b + kDeletedMarkOffset));
    record.artist = GetText(b + kArtistOffset, kArtistWidth);
    record.title = GetText(b + kTitleOffset, kTitleWidth);
    record.category = GetText(b + kCategoryOffset, kCategoryWidth);
    record.purchaseNote = GetText(b + kPurchaseNoteOffset, kPurchaseNoteWidth);
    Real48Bytes cost{};
    std::copy_n(b + kCostOffset, cost.size(), cost.begin());
    record.cost = Real48ToDouble(cost);
    record.songCount = std::min<uint8_t>(b[kSongCountOffset], kMaxTracks);
    for (std::size_t k = 0; k < kMaxTracks; ++k) {
        const uint8_t* entry = b + kSongTableOffset + k * kSongEntrySize;
        SongEntry& song = record.songTable[k];
        song.songTitle = GetText(entry, kSongTitleWidth);
        const uint8_t* times = entry + kSongTimesOffset;
        song.times.startMin = GetInt16(times + 0);
        song.times.startSec = GetInt16(times + 2);
        song.times.startFrame = GetInt16(times + 4);
        song.times.lengthMin = GetInt16(times + 6);
        song.times.lengthSec = GetInt16(times + 8);
        song.times.lengthFrame = GetInt16(times + 10);
    }
    record.hasSavedProgram = b[kHasSavedProgramOffset];
    for (std::size_t i = 0; i < kMaxTracks; ++i) {
        record.savedProgram[i] = LoadUint16(b + kSavedProgramOffset + 2 * i);
    }
    return record;
}

// Entry k - 1 of the song table becomes track k; track 0 and tracks past songCount stay zero.
TrackTable TrackTableOf(const DiscRecord& record) {
    TrackTable table{};
    const int songs = std::min<int>(record.songCount, kMaxTracks);
    for (int k = 1; k <= songs; ++k) {
        table[k] = record.songTable[k - 1].times;
    }
    return table;
}
