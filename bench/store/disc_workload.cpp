/*
 * Builds deterministic benchmark discs: from a disc number come four space-padded, upper-cased
 * keys and a 3361-byte record whose bytes follow from that number. BenchDiscs computes every
 * disc's keys up front but rebuilds each record on request into one shared buffer, so a caller
 * must finish with a record before asking for the next. BenchFolder makes a unique directory under
 * /tmp and deletes it with the object; if mkdtemp fails it uses /tmp itself, which it never
 * deletes.
 */
#include "disc_workload.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <utility>

namespace {
// Cuts or pads with blanks to exactly `width`, then upper-cases; "Title 5" at 30 becomes "TITLE 5"
// and 23 blanks. The unsigned char parameter keeps toupper defined for bytes above 127.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
void FillRecord(int i, std::vector<std::uint8_t>& record) {
    record.assign(3361, 0);
    // Only bytes 4, 101, 198 and so on, every 97th, are set; the rest stay zero and the stored
    // value wraps modulo 256.
    for (std::size_t b = 4; b < record.size(); b += 97) {
        record[b] = static_cast<std::uint8_t>(i + b);
    }
}
}  // namespace

std::string IdentityKeyOf(int i) {
    // Spread over the key space as a hash of track times would be.
    const std::uint32_t a = static_cast<std::uint32_t>(i) * 2654435761u;
    return Padded("2" + std::to_string(static_cast<std::int32_t>(a)) + "-" + std::to_string(i), 25);
}

BenchDisc MakeBenchDisc(int i) {
    BenchDisc disc;
    // Only 1500 distinct artists, so the artist-led keys repeat once i passes 1500.
    const std::string artist = "Artist " + std::to_string((i * 7919) % 1500);
    const std::string title = "Title " + std::to_string(i);
    const std::string category = "Category " + std::to_string(i % 12);
    disc.keys[1] = IdentityKeyOf(i);
    disc.keys[2] = Padded(artist, 30) + Padded(title, 30);
    disc.keys[3] = Padded(title, 30) + Padded(artist, 30);
    disc.keys[4] = Padded(category, 15) + Padded(artist, 30) + Padded(title, 30);
    FillRecord(i, disc.record);
    return disc;
}

BenchDiscs::BenchDiscs(int n) : keys_(static_cast<std::size_t>(n)) {
    for (int i = 1; i <= n; ++i) {
        BenchDisc disc = MakeBenchDisc(i);
        // Only the keys are kept; each disc's record is thrown away here and rebuilt by RecordOf.
        std::move(std::begin(disc.keys), std::end(disc.keys),
                  keys_[static_cast<std::size_t>(i - 1)].keys);
    }
}

const std::vector<std::uint8_t>& BenchDiscs::RecordOf(int i) {
    FillRecord(i, record_);
    return record_;
}

BenchFolder::BenchFolder() {
    char pattern[] = "/tmp/plavona-bench-XXXXXX";
    // mkdtemp rewrites the X's in `pattern` in place, so on success `pattern` holds the new
    // directory's name.
    path_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    // Keeps the /tmp fallback from being deleted.
    if (path_ != "/tmp") {
        std::filesystem::remove_all(path_, ignored);
    }
}
