#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "library/latin_form.h"
#include "library/utf8_text.h"
#include "library/windows1252.h"
#include "platform/core/utf8.h"

namespace {

TEST(LatinForm, EachScriptReadsAsLatinInOneByteCharacters) {
    struct Case {
        const char* text;
        const char* latin;  // UTF-8 of the expected Windows-1252 bytes
    } cases[] = {
        {"Кино", "Kino"},
        {"Группа крови", "Gruppa krovi"},
        {"Αθήνα", "Athena"},
        {"東京", "Dong Jing"},               // a script without capitals gets them at its words
        {"東京事変", "Dong Jing Shi Bian"},  // no tone marks, whether or not a byte has them
        {"Ελληνικά", "Ellenika"},
        {"ありがとう", "Arigatou"},
        {"القاهرة", "Alqahrt"},
        {"🎸", "Guitar"},  // a sign with no Latin form is written as its name
        {"I ❤ NY", "I Heavy Black Heart NY"},
        {"ベスト・アルバム", "Besuto Arubamu"},  // a sign between words leaves a blank
        {"Café Tacuba", "Café Tacuba"},          // Windows-1252 holds it as it is
        {"Björk – Post", "Björk – Post"},
        {"Кино & Björk", "Kino & Björk"},
        {"Cafe\xCC\x81", "Café"},  // a decomposed accent joins its letter
        // Marks and letters the transliteration leaves beside plain letters and digits
        {"Ёлка Æsop", "Elka Æsop"},
        {"Кино a\xCC\x88 b", "Kino ä b"},
        {"Ђорђе ǅemal", "Dorde Dzemal"},
        {"Щука 1\xCC\x81", "Suka 1"},
        {"ﬁne Кино", "fine Kino"},
        {"Ａｂｃ Кино", "Abc Kino"},
        {"Съешь ещё", "S\"es' ese"},
    };
    for (const Case& c : cases) {
        const std::string form = LatinForm(c.text);
        EXPECT_EQ(Windows1252ToUtf8(form), c.latin) << c.text;
        for (const char byte : form) {
            EXPECT_NE(byte, '?') << c.text;
        }
    }
}

// An import makes forms on several threads at once: each gets what one thread alone gets, whether
// the text is new to it or one it made before.
TEST(LatinForm, FormsMadeOnSeveralThreadsAtOnceAreTheFormsOfOne) {
    std::vector<std::string> texts;
    for (int n = 0; n < 400; ++n) {
        const char* scripts[] = {"Кино ", "Αθήνα ", "東京事変 ", "ありがとう ", "🎸 ", "Café "};
        texts.push_back(scripts[n % 6] + std::to_string(n % 150));
    }
    std::vector<std::string> alone;
    for (const std::string& text : texts) {
        alone.push_back(LatinForm(text));
    }
    constexpr int kThreads = 4;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&texts, &made, t] {
            // Each thread goes its own way through the texts, so that they meet on the same ones.
            for (std::size_t k = 0; k < texts.size(); ++k) {
                made[t].push_back(LatinForm(texts[(k * (t + 1)) % texts.size()]));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
            ASSERT_EQ(made[t][k], alone[(k * (t + 1)) % texts.size()]) << t << " " << k;
        }
    }
}

std::string Utf8Of(std::initializer_list<char32_t> characters) {
    std::string out;
    for (const char32_t c : characters) {
        AppendUtf8(out, c);
    }
    return out;
}

// Cyrillic texts are made word by word from kept word forms; whatever the letters and their
// neighbours, the form must be the one of each run transliterated whole.
TEST(LatinForm, WordByWordFormsAreTheFormsOfWholeRuns) {
    std::vector<std::string> texts;
    // Every character of the Cyrillic block alone, between small and between capital letters, at
    // a word's start and end, and beside a breve or a diaeresis.
    for (char32_t c = 0x400; c <= 0x4FF; ++c) {
        const std::string one = Utf8Of({c});
        texts.push_back(one);
        texts.push_back("ка" + one + "ка " + one + "КА");
        texts.push_back("КА" + one + "КА " + one + "ка");
        texts.push_back("Ка" + one + " " + one + "кА " + one + " 7 " + one);
        texts.push_back(one + Utf8Of({0x306}) + " " + one + Utf8Of({0x308}) + "ка");
        texts.push_back("и" + Utf8Of({0x306}) + one + " И" + Utf8Of({0x306}) + one + " Æ" + one);
    }
    // Random texts of random words from a small stock (so that words repeat and kept forms are
    // used), mixing Cyrillic with other scripts, signs, digits and marks.
    const std::vector<char32_t> stock = {
        0x410,  0x430,  0x416, 0x436,   0x419,  0x439, 0x401,  0x451,  0x429, 0x449, 0x42A,  0x44A,
        0x42C,  0x44C,  0x42E, 0x44E,   0x42F,  0x44F, 0x404,  0x454,  0x406, 0x456, 0x490,  0x491,
        0x4D4,  0x4D5,  0x4D8, 0x4D9,   0x49A,  0x49B, 0x402,  0x452,  0x40B, 0x45B, 0x483,  0x482,
        0x4C0,  0x4CF,  0x500, 0x501,   0x306,  0x308, 0x301,  0x391,  0x3B1, 0x3AE, 0x6771, 0x4EAC,
        0x3042, 0x30FB, 0x627, 0x1F3B8, 0xE9,   0xC6,  0xE6,   0x2013, 'a',   'Z',   '1',    '-',
        '.',    '\'',   '"',   ' ',     0x3000, 0xA0,  0x200D, 0xFB01};
    std::mt19937 random(40);
    std::uniform_int_distribution<std::size_t> pick(0, stock.size() - 1);
    std::vector<std::string> words;
    for (int w = 0; w < 300; ++w) {
        std::string word;
        const int length = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k) {
            // Mostly plain Russian letters, as in a real collection's words.
            const char32_t c = random() % 3 != 0 ? stock[pick(random)]
                                                 : static_cast<char32_t>(0x410 + random() % 64);
            AppendUtf8(word, c);
        }
        words.push_back(word);
    }
    for (int t = 0; t < 20000; ++t) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < count; ++k) {
            text +=
                (k > 0 ? (random() % 4 == 0 ? "  " : " ") : "") + words[random() % words.size()];
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        ASSERT_EQ(LatinForm(text), LatinFormOfWholeRuns(text)) << text;
    }
}

TEST(LatinForm, CutToTheFieldInBytes) {
    EXPECT_EQ(OneByteForm("東京東京東京東京東京", 12), "Dong Jing Do");
    EXPECT_EQ(OneByteForm("Kino", 30), "Kino");
    EXPECT_EQ(OneByteForm("", 30), "");
}

TEST(Utf8Text, CountsAndCutsByCharacters) {
    EXPECT_EQ(CharacterCount("Кино🎸é"), 6u);
    EXPECT_EQ(CutToCharacters("Кино🎸é", 5), "Кино🎸");
    EXPECT_EQ(CutToCharacters("abc", 10), "abc");
    EXPECT_EQ(CutToCharacters("abc", 0), "");
}

TEST(Utf8Text, MalformedTextIsReadAsWindows1252) {
    const struct {
        std::string bytes;
        bool wellFormed;
    } cases[] = {
        {"Кино", true},
        {"Caf\xE9", false},           // a Windows-1252 é
        {"\xC0\xAF", false},          // an overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE6\x9D", false},          // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.wellFormed) << c.bytes;
        EXPECT_TRUE(IsValidUtf8(AsUtf8(c.bytes))) << c.bytes;
    }
    EXPECT_EQ(AsUtf8("Caf\xE9"), "Café");
}

}  // namespace
