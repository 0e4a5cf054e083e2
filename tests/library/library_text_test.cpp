/*
 * Pins down the text helpers. Trimming strips ASCII control characters and blanks from both ends
 * but keeps high bytes. Padding fills to a width but never shortens. Upper-casing changes only a
 * to z. TwoDigits zero-pads single digits.
 */
#include "library/library_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TrimBlanks, RemovesControlCharactersAndBlanksAtBothEndsOnly) {
    EXPECT_EQ(TrimBlanks(" \t\r\n Abba  Gold \x01\x1f "), "Abba  Gold");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    // Bytes above 127 are characters, not blanks.
    EXPECT_EQ(TrimBlanks("\xA0x\xE9"), "\xA0x\xE9");
}

TEST(PadRight, FillsUpToTheWidthAndNeverCuts) {
    EXPECT_EQ(PadRight("ab", '.', 5), "ab...");
    EXPECT_EQ(PadRight("abcde", '.', 5), "abcde");
    EXPECT_EQ(PadRight("abcdef", '.', 5), "abcdef");
    EXPECT_EQ(PadWithBlanks("", 3), "   ");
}

TEST(UpperCase, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("abba gold 1974 {z}"), "ABBA GOLD 1974 {Z}");
    EXPECT_EQ(UpperCase("caf\xE9"), "CAF\xE9");  // é keeps its byte
    EXPECT_EQ(UpperCase("`{"), "`{");            // the neighbours of a and z
}

TEST(TwoDigits, PadsSingleDigitsAndKeepsTheFirstTwoOfLongerNumbers) {
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(45), "45");
    // 123 gives 12: the extra digits are cut off, not rounded.
    EXPECT_EQ(TwoDigits(123), "12");
}

}  // namespace
