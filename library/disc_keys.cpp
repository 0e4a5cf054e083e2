/*
 * Builds the keys of the library's four indexes from a disc record. Index 1 takes a number folded
 * from the track times, and the other indexes take fixed-width upper-case text keys. KeyIsOfRecord
 * rebuilds a record's key to test a stored key against it; for the identity index it tries each
 * formula in turn.
 */
#include "library/disc_keys.h"

#include <algorithm>
#include <charconv>

#include "library/library_text.h"

std::size_t LibraryKeyLength(int index) {
    switch (index) {
        case kIdentityIndex:
            return kIdentityKeyLength;
        case kArtistIndex:
        case kTitleIndex:
            return kArtistWidth + kTitleWidth;
        case kCategoryIndex:
            return kCategoryWidth + kArtistWidth + kTitleWidth;
        default:
            return 0;
    }
}

std::string MakeDiscIdentity(const TrackTable& table, int trackCount, int formula) {
    // The table is numbered from 1, so t runs 1..tracks. A count outside 0..kMaxTracks is pulled
    // into that range instead of being read past the table.
    const int tracks = std::clamp(trackCount, 0, kMaxTracks);
    // Unsigned so that the wrap-around of the original 32-bit arithmetic is defined here too.
    uint32_t accumulator = 0;
    for (int t = 1; t <= tracks; ++t) {
        const TrackTimes& times = table[t];
        for (int16_t value : {times.startMin, times.startSec, times.startFrame, times.lengthMin,
                              times.lengthSec, times.lengthFrame}) {
            accumulator += static_cast<uint32_t>(static_cast<int32_t>(value));
            const uint32_t base = accumulator;
            // Raises the running sum to the power `formula` by formula - 1 more multiplications,
            // modulo 2^32. With formula 2 and values 3 then 0, the sum goes 3, 9, then 9, 81.
            for (int i = 1; i < formula; ++i) {
                accumulator *= base;
            }
        }
    }
    // Written in place: an import makes several a disc.
    std::string key(kIdentityKeyLength, ' ');
    char* const end = key.data() + key.size();
    auto written = std::to_chars(key.data(), end, formula);
    // The sum is written as a signed number, so a key can hold a minus sign. The formula digit
    // plus at most eleven characters leaves the rest of the 25 blank.
    written = std::to_chars(written.ptr, end, static_cast<int32_t>(accumulator));
    return key;
}

namespace {

// The field cut or padded with blanks to `width`, upper-cased, after what `key` holds.
void AppendField(std::string& key, const std::string& text, std::size_t width) {
    const std::size_t kept = std::min(text.size(), width);
    AppendUpperCase(key, std::string_view(text).substr(0, kept));
    key.append(width - kept, ' ');
}

}  // namespace

std::string MakeSortKey(const DiscRecord& record, int index) {
    if (index != kArtistIndex && index != kTitleIndex && index != kCategoryIndex) {
        return {};
    }
    std::string key;
    key.reserve(LibraryKeyLength(index));
    // Category leads only for index 4. Index 3 puts the title first, so its keys sort by title.
    if (index == kCategoryIndex) {
        AppendField(key, record.category, kCategoryWidth);
    }
    if (index == kTitleIndex) {
        AppendField(key, record.title, kTitleWidth);
        AppendField(key, record.artist, kArtistWidth);
    } else {
        AppendField(key, record.artist, kArtistWidth);
        AppendField(key, record.title, kTitleWidth);
    }
    return key;
}

bool KeyIsOfRecord(int index, const std::string& key, const DiscRecord& record) {
    if (index != kIdentityIndex) {
        return key == MakeSortKey(record, index);
    }
    const TrackTable table = TrackTableOf(record);
    // The whole key is compared, including its leading formula digit, so each formula 2..5 is
    // simply rebuilt and tried.
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        if (key == MakeDiscIdentity(table, record.songCount, formula)) {
            return true;
        }
    }
    return false;
}
