// Names of files and folders made from a disc's texts, whatever the texts hold.
#include <gtest/gtest.h>

#include "rip/safe_file_names.h"

namespace {

// Checks only the byte structure of UTF-8. The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx
// is 2, 1110xxxx is 3, 11110xxx is 4. Any other lead, such as a stray continuation byte, makes the
// text invalid.
bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // A sequence cut off by the end is refused. For "caf\xC3", the last byte announces 2 bytes
        // at index 3, and 3 + 2 > 4.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            // Every byte after the lead must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace

TEST(SafeFileNames, HostileTitles) {
    // 150 two-byte letters make 300 bytes, well past the name limit.
    const std::string longCyrillic = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) {
            s += "Ж";  // two bytes each
        }
        return s;
    }();
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"plain", "01 Song", "01 Song.flac"},
        {"slash", "AC/DC", "AC-DC.flac"},
        {"backslash and quote", "Say \"Hi\\Bye\"", "Say 'Hi-Bye'.flac"},
        {"parent folder", "../../etc/passwd", "-..-etc-passwd.flac"},
        {"dot", ".", "Fallback.flac"},
        {"dot dot", "..", "Fallback.flac"},
        {"hidden", ".hidden", "hidden.flac"},
        {"controls",
         std::string("a\tb\nc\rd\x01"
                     "e\x7f"
                     "f",
                     12),
         "a b c d e f.flac"},
        {"NUL", std::string("a\0b", 3), "a b.flac"},
        {"blanks only", "   \t ", "Fallback.flac"},
        {"empty", "", "Fallback.flac"},
        {"broken UTF-8", "caf\xC3", "caf.flac"},
        {"overlong UTF-8 slash",
         "a\xC0\xAF"
         "b",
         "a b.flac"},
        {"C1 control",
         "a\xC2\x85"
         "b",
         "a b.flac"},
        {"kept unicode", "Ärger über Ōsaka 東京", "Ärger über Ōsaka 東京.flac"},
    };
    // Every case uses the suffix ".flac" and the fallback "Fallback", which stands in for names
    // that would be empty or only dots.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafeFileName(c.text, ".flac", "Fallback"), c.expected);
    }
    // Cut to 200 bytes with the suffix, between two characters.
    const std::string cut = SafeFileName(longCyrillic, ".flac", "Fallback");
    // The cut name includes its suffix and stays within kMaxNameBytes.
    EXPECT_LE(cut.size(), kMaxNameBytes);
    // Of the 200 bytes, 5 go to ".flac", which leaves 195. A two-byte letter cannot be split, so
    // 97 letters fit (194 bytes), and the name ends up 199 bytes long.
    EXPECT_EQ(cut.size(), 195u + 5u - 1u);  // 97 two-byte letters, then ".flac"
    EXPECT_TRUE(ValidUtf8(cut));
    EXPECT_EQ(cut.substr(cut.size() - 5), ".flac");
    // With single-byte characters and an empty suffix, the cut falls exactly on the limit.
    EXPECT_EQ(SafeFileName(std::string(500, 'x'), "", "F").size(), kMaxNameBytes);
}

// A NameSet hands out each name once per folder. A repeat gets " (2)", " (3)" and so on, and names
// differing only in case count as the same ("INTRO" gets 3). Names are made safe before they are
// compared.
TEST(SafeFileNames, NoNameTwiceInOneFolder) {
    NameSet names;
    EXPECT_EQ(names.Claim("Intro", ".flac", "T"), "Intro.flac");
    EXPECT_EQ(names.Claim("Intro", ".flac", "T"), "Intro (2).flac");
    EXPECT_EQ(names.Claim("INTRO", ".flac", "T"), "INTRO (3).flac");
    EXPECT_EQ(names.Claim("In/tro", ".flac", "T"), "In-tro.flac");
    // Two long titles that differ only past the cut still get two names, within the limit.
    const std::string a = std::string(300, 'a') + "1", b = std::string(300, 'a') + "2";
    const std::string first = names.Claim(a, ".flac", "T"), second = names.Claim(b, ".flac", "T");
    EXPECT_NE(first, second);
    EXPECT_LE(second.size(), kMaxNameBytes);
}
