#include "store/library/windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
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
    EXPECT_EQ(Utf8ToWindows1252("a\xC3"), "a?");        // cut short at the end
    EXPECT_EQ(Utf8ToWindows1252("a\xE2\x82x"), "a?x");  // cut short before a plain byte
    EXPECT_EQ(Utf8ToWindows1252("\xFF\xFE"), "??");
}

}  // namespace
