/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. It covers a round
 * trip of every nonzero byte and a few known pairs. It also checks that any character with no
 * Windows-1252 byte, and any malformed or cut-short UTF-8 sequence, becomes a single replacement
 * character. Separately, IsValidUtf8 is held to the same idea of malformed input that the
 * converter uses.
 */
#include "library/windows1252.h"

#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    // Starts at 1, so the zero byte is not part of the round trip.
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252, KnownCharactersMapBothWays) {
    const struct {
        const char* windows;
        const char* utf8;
    } cases[] = {{"\x80", "\u20AC"},
                 {"\xE9", "\u00E9"},
                 {"\x99", "\u2122"},
                 {"\x9F", "\u0178"},
                 {"Abc", "Abc"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.windows), c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.windows);
    }
}

TEST(Windows1252, CharactersWithoutAByteAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToWindows1252("a\u4E2Db"), "a?b");
    EXPECT_EQ(Utf8ToWindows1252("a\U0001F600b"), "a?b");
    // A lead byte with nothing after it gives one '?'.
    EXPECT_EQ(Utf8ToWindows1252("a\xC3"), "a?");        // cut short at the end
    // The two bytes of the cut-short sequence give one '?' between them, and the plain byte after
    // them is kept rather than swallowed.
    EXPECT_EQ(Utf8ToWindows1252("a\xE2\x82x"), "a?x");  // cut short before a plain byte
    // Bytes that can never start a sequence give one '?' each.
    EXPECT_EQ(Utf8ToWindows1252("\xFF\xFE"), "??");
}

TEST(Windows1252, MalformedUtf8IsNeverTakenAsAnotherCharacter) {
    const struct {
        const char* bytes;
        const char* what;
    } malformed[] = {
        {"\xC0\xAF", "overlong slash in two bytes"},
        {"\xC1\xBF", "overlong in two bytes"},
        {"\xE0\x80\xAF", "overlong slash in three bytes"},
        {"\xF0\x80\x80\xAF", "overlong slash in four bytes"},
        {"\xED\xA0\x80", "a surrogate"},
        {"\xF4\x90\x80\x80", "past U+10FFFF"},
        {"\xF5\x80\x80\x80", "a lead byte that no character has"},
        {"\x80", "a lone continuation byte"},
        {"\xE2\x82", "cut short"},
    };
    for (const auto& m : malformed) {
        EXPECT_FALSE(IsValidUtf8(m.bytes)) << m.what;
        // Each malformed sequence becomes exactly one '?', whatever its length, and the 'b' after
        // it survives, so no bytes of it are read as part of a longer character.
        EXPECT_EQ(Utf8ToWindows1252(std::string("a") + m.bytes + "b"), "a?b") << m.what;
    }
    // The literal is split because a hex escape runs on through every hex digit, and "\xAFb" would
    // be read as one escape. The second argument replaces the default '?'.
    EXPECT_EQ(Utf8ToWindows1252("a\xC0\xAF"
                                "b",
                                '#'),
              "a#b");
    // The empty string and the highest one-byte character both count as valid.
    for (const char* valid : {"", "plain", "caf\u00E9", "\u20AC\u4E2D", "\U0001F600", "\x7F"}) {
        EXPECT_TRUE(IsValidUtf8(valid)) << valid;
    }
}

}  // namespace
