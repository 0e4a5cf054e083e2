#pragma once
// What the Print CD Library dialog chooses: handed in when it opens and read back after "&Go".
#include <cstdint>
#include <string>

#include "library/disc_keys.h"

enum PrintOptionBit : uint16_t {
    kPrintSongs = 1 << 0,
    kPrintCost = 1 << 1,
    kPrintStatistics = 1 << 2,
    kPrintToFile = 1 << 3,
};

// The longest page header the dialog takes and the printer centres.
constexpr std::size_t kPrintHeaderWidth = 80;

struct PrintOptions {
    int16_t sortKey = kArtistIndex;  // kArtistIndex, kTitleIndex or kCategoryIndex
    uint16_t optionBits = kPrintSongs | kPrintCost | kPrintStatistics;
    std::string header;  // Windows-1252, at most kPrintHeaderWidth characters; empty: none
};

// The choices every print starts from: the dialog never remembers the last ones.
inline PrintOptions DefaultPrintOptions() {
    return PrintOptions{};
}
