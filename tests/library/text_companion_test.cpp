// The companion file's bytes: written and read back, and every damage refused without reading
// past the end.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "library/record_texts.h"
#include "library/text_companion.h"

namespace {

std::vector<TextCompanionEntry> SomeEntries() {
    DiscRecord first;
    SetRecordText(first, kArtistField, "Кино");
    SetRecordText(first, SongField(50), "東京🎸");
    DiscRecord second;
    SetRecordText(second, kCategoryField, "Ελληνικά");
    return {MakeTextCompanionEntry(3, first), MakeTextCompanionEntry(17, second)};
}

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(TextCompanion, ReadsBackWhatItWrote) {
    const auto entries = SomeEntries();
    ASSERT_EQ(entries[0].texts.size(), 2u);
    EXPECT_EQ(entries[0].texts[1].field, 53);
    std::string problem;
    const auto read = ParseTextCompanion(Bytes(SerializeTextCompanion(entries)), problem);
    ASSERT_TRUE(read.has_value()) << problem;
    EXPECT_EQ(*read, entries);
}

TEST(TextCompanion, HeaderAndFirstEntryBytes) {
    DiscRecord record;
    SetRecordText(record, kTitleField, "Кино");
    const std::string file = SerializeTextCompanion({MakeTextCompanionEntry(258, record)});
    const std::string head = file.substr(0, 16);
    EXPECT_EQ(head, std::string("PLVTEXTS\x01\x00\x00\x00\x01\x00\x00\x00", 16));
    EXPECT_EQ(file.substr(16, 4), std::string("\x02\x01\x00\x00", 4));  // record 258
    EXPECT_EQ(file.substr(24, 3), std::string("\x01\x01\x08", 3));      // one text, title, 8 bytes
    EXPECT_EQ(file.substr(27, 8), "Кино");
    EXPECT_EQ(file.size(), 16u + 9 + 2 + 8 + 4);
}

TEST(TextCompanion, EveryCutAndEveryChangedByteIsRefused) {
    const std::string good = SerializeTextCompanion(SomeEntries());
    std::string problem;
    for (std::size_t length = 0; length < good.size(); ++length) {
        // A copy of exactly that many bytes, so that a read past it is caught by the sanitizer.
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_FALSE(ParseTextCompanion(cut, problem).has_value()) << length;
        const auto salvaged = SalvageTextCompanion(cut);
        EXPECT_LE(salvaged.size(), 2u);
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string changed = good;
        changed[at] = static_cast<char>(changed[at] ^ 0x41);
        problem.clear();
        EXPECT_FALSE(ParseTextCompanion(Bytes(changed), problem).has_value()) << at;
        EXPECT_FALSE(problem.empty());
    }
}

TEST(TextCompanion, SalvageKeepsTheSoundEntriesBeforeTheDamage) {
    const auto entries = SomeEntries();
    std::string file = SerializeTextCompanion(entries);
    file.resize(file.size() - 10);  // into the second entry's text
    const auto salvaged = SalvageTextCompanion(Bytes(file));
    ASSERT_EQ(salvaged.size(), 1u);
    EXPECT_EQ(salvaged[0], entries[0]);
}

TEST(TextCompanion, ContentsThatPassTheCheckSumAreStillChecked) {
    // Well-formed files of other writers: each has a sound check sum but breaks a rule.
    auto entriesWith = [](auto change) {
        auto entries = SomeEntries();
        change(entries);
        return SerializeTextCompanion(entries);
    };
    const std::string cases[] = {
        entriesWith([](auto& e) { e[0].recordNumber = 0; }),
        entriesWith([](auto& e) { e[0].texts[0].text = "Caf\xE9"; }),             // not UTF-8
        entriesWith([](auto& e) { e[0].texts[0].text = std::string(31, 'x'); }),  // too long
        entriesWith([](auto& e) { e[0].texts[1].field = 0; }),  // fields not rising
        entriesWith([](auto& e) { e[0].texts[1].field = 54; }),
        entriesWith([](auto& e) { e[1].texts.clear(); }),
    };
    for (const std::string& file : cases) {
        std::string problem;
        EXPECT_FALSE(ParseTextCompanion(Bytes(file), problem).has_value()) << problem;
    }
}

// The check sum that every entry of the companion and of the facts store is written with: the
// standard CRC-32, at every length and alignment, byte for byte the same as one byte at a time.
TEST(TextCompanion, CheckSumIsTheStandardCrc32AtEveryLength) {
    const std::string nine = "123456789";
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(nine.data()), nine.size())),
              0xCBF43926u);
    std::vector<uint8_t> bytes(3400);
    uint32_t seed = 12345;
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    const auto oneByteAtATime = [](std::span<const uint8_t> span) {
        uint32_t crc = 0xFFFFFFFFu;
        for (const uint8_t b : span) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) {
                crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
            }
        }
        return crc ^ 0xFFFFFFFFu;
    };
    for (const std::size_t start : {0u, 1u, 3u, 4u}) {
        for (const std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 3357u}) {
            const std::span<const uint8_t> part(bytes.data() + start, length);
            EXPECT_EQ(Crc32(part), oneByteAtATime(part)) << start << "+" << length;
        }
    }
}

}  // namespace
