#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "library/latin_form.h"
#include "library/utf8_text.h"
#include "library/windows1252.h"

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
