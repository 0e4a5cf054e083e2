// Reading CUE sheets as rippers write them, and refusing those a drive cannot make sense of.
#include <gtest/gtest.h>

#include "device/virtual/cue_sheet.h"

namespace {

// A sheet that must parse, with the track count and the last track's INDEX 01 it must yield.
struct GoodSheet {
    const char* what;
    std::string text;
    size_t tracks;
    int lastTrackIndex01;  // frames from its file's start
};

TEST(CueSheetReading, AcceptsSheetsAsPeopleHaveThem) {
    // Times are mm:ss:ff at 75 frames a second: 01:00:10 is 60 × 75 + 10 = 4510, and 00:12:00 is
    // 900. The per-track WAVE case gives 150 because INDEX 01 is counted from the start of 02.wav,
    // and the PREGAP case gives 750 because PREGAP adds silence without moving INDEX 01 within its
    // file.
    const GoodSheet sheets[] = {
        {"plain LF", "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n", 1, 0},
        {"CRLF",
         "FILE \"a.bin\" BINARY\r\n TRACK 01 AUDIO\r\n  INDEX 01 00:00:00\r\n"
         " TRACK 02 AUDIO\r\n  INDEX 01 01:00:10\r\n",
         2, 4510},
        {"CR only", "FILE \"a.bin\" BINARY\r TRACK 01 AUDIO\r  INDEX 01 00:00:00\r", 1, 0},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n"
         "  INDEX 01 00:00:00\n",
         1, 0},
        {"lower-case keywords",
         "file \"a.bin\" binary\n track 01 audio\n  index 01 00:00:00\n"
         "  track 02 Audio\n  Index 00 00:10:00\n  index 01 00:12:00\n",
         2, 900},
        {"unquoted name and tabs", "FILE a.bin BINARY\n\tTRACK 01 AUDIO\n\t\tINDEX 01 00:00:00\n",
         1, 0},
        {"commands a drive ignores",
         "REM GENRE Rock\nCATALOG 0000000000000\nCDTEXTFILE \"x.cdt\"\nSONGWRITER \"s\"\n"
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  FLAGS DCP\n  ISRC ABCDE1234567\n"
         "  FROBNICATE 1 2 3\n  INDEX 01 00:00:00\n",
         1, 0},
        {"per-track WAVE files with pregaps",
         "FILE \"01.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
         "FILE \"02.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:02:00\n",
         2, 150},
        {"PREGAP, POSTGAP and an INDEX 02",
         "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n  INDEX 02 00:05:00\n"
         " TRACK 02 AUDIO\n  PREGAP 00:02:00\n  INDEX 01 00:10:00\n  POSTGAP 00:01:00\n",
         2, 750},
        {"data track first",
         "FILE \"a.bin\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"
         " TRACK 02 AUDIO\n  INDEX 01 00:10:00\n",
         2, 750},
    };
    for (const GoodSheet& good : sheets) {
        const CueParseResult result = ParseCueSheet(good.text);
        ASSERT_TRUE(result.sheet) << good.what << ": " << result.error;
        EXPECT_EQ(result.sheet->tracks.size(), good.tracks) << good.what;
        // Index(1) gives the INDEX 01 point in frames from the start of the track's own file.
        EXPECT_EQ(result.sheet->tracks.back().Index(1), good.lastTrackIndex01) << good.what;
    }
}

// PREGAP 00:01:05 becomes 75 + 5 = 80 frames; tracks[1].file indexes into files, so 1 is b.bin.
TEST(CueSheetReading, KeepsTypesGapsAndCdText) {
    const CueParseResult result = ParseCueSheet(
        "PERFORMER \"The Band\"\nTITLE \"Live \xC3\xA0 Paris\"\n"
        "FILE \"C:\\Rips\\a.wav\" WAVE\n TRACK 01 AUDIO\n  TITLE \"Opening\"\n"
        "  PERFORMER \"Solo\"\n  INDEX 01 00:00:00\n"
        "FILE \"b.bin\" BINARY\n TRACK 02 MODE2/2352\n  PREGAP 00:01:05\n  INDEX 01 00:00:00\n"
        "  POSTGAP 00:00:10\n");
    ASSERT_TRUE(result.sheet) << result.error;
    const CueSheet& sheet = *result.sheet;
    EXPECT_EQ(sheet.performer, "The Band");
    EXPECT_EQ(sheet.title, "Live \xC3\xA0 Paris");
    ASSERT_EQ(sheet.files.size(), 2u);
    // The Windows path is kept exactly as written; finding it on disk is left to loading the
    // image.
    EXPECT_EQ(sheet.files[0].name, "C:\\Rips\\a.wav");
    EXPECT_EQ(sheet.files[0].type, CueFileType::Wave);
    EXPECT_EQ(sheet.files[1].type, CueFileType::Binary);
    EXPECT_EQ(sheet.tracks[0].title, "Opening");
    EXPECT_EQ(sheet.tracks[0].performer, "Solo");
    EXPECT_TRUE(sheet.tracks[0].audio);
    EXPECT_FALSE(sheet.tracks[1].audio);
    EXPECT_EQ(sheet.tracks[1].file, 1);
    EXPECT_EQ(sheet.tracks[1].pregapFrames, 80);
    EXPECT_EQ(sheet.tracks[1].postgapFrames, 10);
}

// A sheet that is not valid UTF-8 is read as Latin-1, and its text comes back converted to UTF-8.
TEST(CueSheetReading, ReadsLatin1TextThatIsNotUtf8) {
    const CueParseResult result = ParseCueSheet(
        "TITLE \"Caf\xE9\"\nFILE a.bin BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n");
    ASSERT_TRUE(result.sheet) << result.error;
    EXPECT_EQ(result.sheet->title, "Caf\xC3\xA9");
}

// A sheet that must be refused, and a fragment its error message must contain.
struct BadSheet {
    std::string text;
    const char* reason;  // a part of the message
};

TEST(CueSheetReading, RefusesMalformedSheetsWithAReason) {
    const std::string file = "FILE \"a.bin\" BINARY\n";
    // Each case breaks one rule: track numbers within 1..99 rising by one, a TRACK after a FILE,
    // INDEX 01 present and before INDEX 02, INDEX numbers without gaps, seconds below 60 and
    // frames below 75, each point after the one before, a playable file type, no data track in a
    // WAVE, one sector size per file, a TRACK in each FILE, closed quotes, no NUL byte, a size
    // below 1 MiB, and INDEX only inside a TRACK.
    const BadSheet sheets[] = {
        {"", "no TRACK"},
        {"REM nothing here\n", "no TRACK"},
        {file, "no TRACK"},
        {"TRACK 01 AUDIO\n INDEX 01 00:00:00\n" + file, "TRACK comes before any FILE"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:00\n TRACK 03 AUDIO\n INDEX 01 00:10:00\n",
         "rise by one"},
        {file + " TRACK 00 AUDIO\n INDEX 01 00:00:00\n", "not within 1..99"},
        {file + " TRACK 100 AUDIO\n INDEX 01 00:00:00\n", "not within 1..99"},
        {file + " TRACK 01 SPEECH\n INDEX 01 00:00:00\n", "unknown track type"},
        {file + " TRACK 01 AUDIO\n INDEX 00 00:00:00\n", "no INDEX 01"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:00\n TRACK 02 AUDIO\n", "no INDEX 01"},
        {file + " TRACK 01 AUDIO\n INDEX 02 00:00:00\n INDEX 01 00:01:00\n", "INDEX 01"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:00\n INDEX 03 00:01:00\n", "out of order"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:60:00\n", "60 seconds"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:75\n", "75 frames"},
        {file + " TRACK 01 AUDIO\n INDEX 01 0:0\n", "not a time"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:0x:00\n", "not a time"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:10:00\n TRACK 02 AUDIO\n INDEX 01 00:05:00\n",
         "does not come after"},
        {file + " TRACK 01 AUDIO\n INDEX 00 00:10:00\n INDEX 01 00:10:00\n", "does not come after"},
        {"FILE \"a.mp3\" MP3\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "cannot be played"},
        {"FILE \"a.bin\"\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "a file name and a type"},
        {"FILE \"a.wav\" WAVE\n TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n", "data track"},
        {file + " TRACK 01 MODE1/2048\n INDEX 01 00:00:00\n TRACK 02 AUDIO\n INDEX 01 00:10:00\n",
         "different sector sizes"},
        {file + "FILE \"b.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "holds no TRACK"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:00\n" + file, "holds no TRACK"},
        {"FILE \"a.bin BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "quote"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:00\n" + std::string("\0", 1), "NUL"},
        {file + " TRACK 01 AUDIO\n INDEX 01 00:00:00\nREM " + std::string(1 << 20, 'x'), "1 MiB"},
        {file + " INDEX 01 00:00:00\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "outside a TRACK"},
    };
    for (const BadSheet& bad : sheets) {
        const CueParseResult result = ParseCueSheet(bad.text);
        // Only the first 200 bytes are printed, so the 1 MiB case does not flood the log.
        EXPECT_FALSE(result.sheet) << bad.text.substr(0, 200);
        EXPECT_NE(result.error.find(bad.reason), std::string::npos)
            << "wanted \"" << bad.reason << "\", got \"" << result.error << "\" for\n"
            << bad.text.substr(0, 200);
    }
}

TEST(CueSheetReading, NamesTheLineOfTheFault) {
    const CueParseResult result = ParseCueSheet(
        "REM one\r\nFILE \"a.bin\" BINARY\r\n TRACK 01 AUDIO\r\n  INDEX 01 00:00:99\r\n");
    EXPECT_EQ(result.error.rfind("line 4: ", 0), 0u) << result.error;
}

// Every prefix of a sheet, from empty to whole, is parsed; each cut must still give exactly one of
// a sheet and an error.
TEST(CueSheetReading, SurvivesEveryCutOfAGoodSheet) {
    const std::string sheet =
        "\xEF\xBB\xBFTITLE \"X\"\r\nFILE \"a.bin\" BINARY\r\n TRACK 01 AUDIO\r\n"
        "  PREGAP 00:01:00\r\n  INDEX 00 00:00:00\r\n  INDEX 01 00:02:00\r\n"
        " TRACK 02 MODE1/2352\r\n  INDEX 01 00:09:00\r\n  POSTGAP 00:00:10\r\n";
    size_t accepted = 0;
    // length runs up to sheet.size() inclusive, so the last round parses the whole sheet.
    for (size_t length = 0; length <= sheet.size(); ++length) {
        const CueParseResult result = ParseCueSheet(sheet.substr(0, length));
        EXPECT_NE(result.sheet.has_value(), !result.error.empty()) << length;
        accepted += result.sheet ? 1 : 0;
    }
    EXPECT_GT(accepted, 0u);  // the whole sheet at least
}

}  // namespace
