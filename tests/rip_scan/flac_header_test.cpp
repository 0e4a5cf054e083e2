// A FLAC file's head read for its length and tags, and damaged heads refused with a reason
// rather than read past their ends.
#include "rip_scan/flac_header.h"

#include <gtest/gtest.h>

#include "support/rip_layouts.h"

namespace {

namespace fs = std::filesystem;

// 588 samples make one CD frame, so 588 × 75 + 5 is one second and five samples. The tags are
// written with lower- and mixed-case keys but found by upper-case names. A tag that is absent
// reads as an empty string.
TEST(FlacHeader, ReadsLengthAndTagsOfAnEncodedFile) {
    ScopedWindowsDirectory temp;
    const fs::path file = temp.path() / "t.flac";
    rip_layouts::WriteFlac(file, 588 * 75 + 5, {"title=Ünder", "TRACKNUMBER=4/9", "Genre=Jazz"});
    std::string error;
    const std::optional<FlacHeader> header = ReadFlacHeader(file, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->samples, 588u * 75 + 5);
    EXPECT_EQ(header->Tag("TITLE"), "Ünder");
    EXPECT_EQ(header->Tag("TRACKNUMBER"), "4/9");
    EXPECT_EQ(header->Tag("GENRE"), "Jazz");
    EXPECT_EQ(header->Tag("ALBUM"), "");
}

// Builds a FLAC metadata block header: the last-block flag in the top bit, the type in the low
// seven bits, then the body's length as 24 bits, most significant byte first.
std::string Block(uint8_t type, const std::string& body, bool last) {
    const auto n = static_cast<uint32_t>(body.size());
    return std::string{char((last ? 0x80 : 0) | type), char(n >> 16), char(n >> 8 & 0xFF),
                       char(n & 0xFF)} +
           body;
}

// STREAMINFO of a CD's audio, `samples` long.
std::string StreamInfo(uint64_t samples, unsigned rate = 44100) {
    // STREAMINFO is 34 bytes; only bytes 10 to 17 are filled. For 44100 (0xAC44), byte 10 is 0x0A,
    // byte 11 is 0xC4, and byte 12 is 0x42: the rate's low nibble 4, then channels minus one.
    std::string info(34, '\0');
    info[10] = char(rate >> 12);
    info[11] = char(rate >> 4 & 0xFF);
    info[12] = char((rate & 0x0F) << 4 | (2 - 1) << 1);  // two channels
    // The high nibble holds bits per sample minus one (15); the low nibble holds bits 32 to 35 of
    // the 36-bit sample count.
    info[13] = char((16 - 1) << 4 | (samples >> 32 & 0x0F));
    // The low 32 bits of the sample count, most significant byte first, go in bytes 14 to 17.
    for (int i = 0; i < 4; ++i) {
        info[14 + i] = char(samples >> (24 - 8 * i) & 0xFF);
    }
    return info;
}

// Vorbis comment lengths and counts are little-endian, unlike the big-endian lengths in block
// headers.
std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

TEST(FlacHeader, RefusesDamagedHeadsWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // This STREAMINFO is not flagged last, so each case that uses it must be followed by another
    // block.
    const std::string info = Block(0, StreamInfo(5880), false);
    const std::vector<Case> cases = {
        {"empty file", "", "is not a FLAC file"},
        {"another format", "RIFF....WAVE", "is not a FLAC file"},
        {"cut in a block header", "fLaC\x00\x00", "is a damaged FLAC file"},
        {"cut in STREAMINFO", "fLaC" + Block(0, StreamInfo(5880), true).substr(0, 20),
         "is a damaged FLAC file"},
        {"tags before STREAMINFO", "fLaC" + Block(4, Le32(0) + Le32(0), true),
         "is a damaged FLAC file"},
        {"not a CD's rate", "fLaC" + Block(0, StreamInfo(5880, 48000), true), "not 44.1 kHz"},
        {"no length", "fLaC" + Block(0, StreamInfo(0), true), "does not say how long"},
        {"comment count past the block", "fLaC" + info + Block(4, Le32(0) + Le32(3), true),
         "has damaged tags"},
        {"comment length past the block",
         "fLaC" + info + Block(4, Le32(0) + Le32(1) + Le32(0xFFFFFFF0) + "A=b", true),
         "has damaged tags"},
        {"vendor past the block", "fLaC" + info + Block(4, Le32(99), true), "has damaged tags"},
        {"no last block", "fLaC" + info, "is a damaged FLAC file"},
    };
    // Each case overwrites the same bad.flac before reading it.
    ScopedWindowsDirectory temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = temp.path() / "bad.flac";
        rip_layouts::WriteBytes(file, c.bytes);
        std::string error;
        EXPECT_FALSE(ReadFlacHeader(file, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // A file that does not exist is refused with its own reason.
    EXPECT_FALSE(ReadFlacHeader(temp.path() / "none.flac", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// The first file gives the picture block only its type byte, followed by the length 0xFFFFF0, far
// more than the 16 bytes after it. The reader steps over that length instead of reading it, and
// then finds no next block header before the end. The second file's 5000-byte picture is stepped
// over in the same way, and the tags block after it is read.
TEST(FlacHeader, StepsOverPicturesWithoutReadingThem) {
    ScopedWindowsDirectory temp;
    const fs::path file = temp.path() / "p.flac";
    // A picture block that claims more bytes than the file has: stepped over, never read.
    rip_layouts::WriteBytes(file, "fLaC" + Block(0, StreamInfo(1176), false) +
                                      Block(6, "", false).substr(0, 1) + "\xFF\xFF\xF0" +
                                      std::string(16, 'p'));
    std::string error;
    EXPECT_FALSE(ReadFlacHeader(file, error));  // the block after it is past the end
    rip_layouts::WriteBytes(file, "fLaC" + Block(0, StreamInfo(1176), false) +
                                      Block(6, std::string(5000, 'p'), false) +
                                      Block(4, Le32(0) + Le32(1) + Le32(5) + "A=xyz", true));
    // 1176 is two CD frames of 588 samples each.
    const std::optional<FlacHeader> header = ReadFlacHeader(file, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->samples, 1176u);
    EXPECT_EQ(header->Tag("A"), "xyz");
}

}  // namespace
