#include "disc_workload.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

std::string IdentityKeyOf(int i) {
    // Spread over the key space as a hash of track times would be.
    const std::uint32_t a = static_cast<std::uint32_t>(i) * 2654435761u;
    return Padded("2" + std::to_string(static_cast<std::int32_t>(a)) + "-" + std::to_string(i), 25);
}

BenchDisc MakeBenchDisc(int i) {
    BenchDisc disc;
    const std::string artist = "Artist " + std::to_string((i * 7919) % 1500);
    const std::string title = "Title " + std::to_string(i);
    const std::string category = "Category " + std::to_string(i % 12);
    disc.keys[1] = IdentityKeyOf(i);
    disc.keys[2] = Padded(artist, 30) + Padded(title, 30);
    disc.keys[3] = Padded(title, 30) + Padded(artist, 30);
    disc.keys[4] = Padded(category, 15) + Padded(artist, 30) + Padded(title, 30);
    disc.record.assign(3361, 0);
    for (std::size_t b = 4; b < disc.record.size(); b += 97) {
        disc.record[b] = static_cast<std::uint8_t>(i + b);
    }
    return disc;
}

BenchFolder::BenchFolder() {
    char pattern[] = "/tmp/plavona-bench-XXXXXX";
    path_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    if (path_ != "/tmp") {
        std::filesystem::remove_all(path_, ignored);
    }
}
