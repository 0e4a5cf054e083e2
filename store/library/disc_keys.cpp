/*
 * Builds the fixed-width keys of the library's indexes: the length of each index's keys, an
 * identity key computed from a disc's track times, and sort keys made of blank-padded artist,
 * title and category fields in capitals. Each field is cut and padded to its width, so the length
 * of a sort key depends only on its index.
 */
#include "store/library/disc_keys.h"

#include <algorithm>

#include "store/library/library_text.h"

// Index numbers with no known key have length 0.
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

// Each of the six times of tracks 1..tracks is added to the accumulator, which is then raised to
// the power formula modulo 2^32. With formula 2, an accumulator of 0 and a first value of 3 give 3
// and then 9; a formula of 1 or less leaves a plain sum. The key is the formula's digits followed
// by the accumulator read as signed, padded to kIdentityKeyLength.
std::string MakeDiscIdentity(const TrackTable& table, int trackCount, int formula) {
    const int tracks = std::clamp(trackCount, 0, kMaxTracks);
    // Unsigned so that the wrap-around of the original 32-bit arithmetic is defined here too.
    uint32_t accumulator = 0;
    for (int t = 1; t <= tracks; ++t) {
        const TrackTimes& times = table[t];
        for (int16_t value : {times.startMin, times.startSec, times.startFrame, times.lengthMin,
                              times.lengthSec, times.lengthFrame}) {
            // A negative time is sign-extended first, so adding it subtracts modulo 2^32.
            accumulator += static_cast<uint32_t>(static_cast<int32_t>(value));
            const uint32_t base = accumulator;
            for (int i = 1; i < formula; ++i) {
                accumulator *= base;
            }
        }
    }
    const std::string key =
        std::to_string(formula) + std::to_string(static_cast<int32_t>(accumulator));
    return PadWithBlanks(key, kIdentityKeyLength);
}

namespace {

std::string Field(const std::string& text, std::size_t width) {
    return PadWithBlanks(text.substr(0, width), width);
}

}  // namespace

// Artist and title are each cut and padded before they are joined, so the second field always
// starts at the first one's width. Any other index gives an empty key.
std::string MakeSortKey(const DiscRecord& record, int index) {
    const std::string artist = Field(record.artist, kArtistWidth);
    const std::string title = Field(record.title, kTitleWidth);
    switch (index) {
        case kArtistIndex:
            return UpperCase(artist + title);
        case kTitleIndex:
            return UpperCase(title + artist);
        case kCategoryIndex:
            return UpperCase(Field(record.category, kCategoryWidth) + artist + title);
        default:
            return {};
    }
}
