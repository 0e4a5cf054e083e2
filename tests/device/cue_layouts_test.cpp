// Sheets as the common rippers write them, put in the drive with plavona-drive: each gives the
// table of contents a drive would report. The expected tables are worked out by hand from the
// lengths of the files (a track runs from its INDEX 01 to the next one's; the disc starts after
// the 150-frame lead-in).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "device/virtual/drive_tool.h"
#include "image_files.h"

namespace {

// One audio file to create before the sheet is inserted; its frames carry marks counting up from
// 1.
struct AudioFileSpec {
    std::string name;  // on disk, beside the sheet
    // Wrapped in a WAVE header when true, otherwise written as raw frames.
    bool wave = false;
    int frames = 0;
    int extraBytes = 0;  // a partial last frame, which no drive reads
};

// One case: a sheet, the files it names, and the status output the drive tool must print for it.
struct Layout {
    const char* what;
    std::vector<AudioFileSpec> files;
    std::string sheet;
    std::string status;  // what `plavona-drive status` prints after the disc line
};

// Status times are absolute addresses at 75 frames a second, lead-in included. In the first layout
// the INDEX 01 points 0, 375 and 750 give starts 150, 525 and 900 (00:02:00, 00:07:00, 00:12:00),
// and the lead-out 1150 is 00:15:25. PREGAP silence goes to the track before it: in the per-track
// BIN layout track 1 is 300 + 150 = 450 frames. In the PREGAP 00:00:33 layout track 1 starts at
// 183, 00:02:33. Where track 1's INDEX 02 (frame 226) lies past track 2's INDEX 01 (225), lengths
// still follow INDEX 01 alone.
const Layout kLayouts[] = {
    {"one BIN, INDEX 00 pregap, a partial last frame",
     {{"a.bin", false, 1000, 100}},
     "FILE \"a.bin\" BINARY\n"
     "  TRACK 01 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "  TRACK 02 AUDIO\n"
     "    INDEX 00 00:04:00\n"
     "    INDEX 01 00:05:00\n"
     "  TRACK 03 AUDIO\n"
     "    INDEX 01 00:10:00\n",
     // 375 = 5 s up to track 2's INDEX 01; 1000 - 750 = 250; lead-out 150 + 1000.
     "tracks 3 first 1 last 3\n"
     "01 audio 00:02:00 375\n"
     "02 audio 00:07:00 375\n"
     "03 audio 00:12:00 250\n"
     "leadout 00:15:25\n"
     "musicbrainz ID LAAt8H8HStl9HBDEJKQUs4CKjhQ-\n"
     "freedb ID 0c000d03\n"},
    {"per-track WAVE files, gaps prepended",
     {{"01.wav", true, 300}, {"02.wav", true, 400}, {"03.wav", true, 200}},
     "FILE \"01.wav\" WAVE\n"
     "  TRACK 01 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "FILE \"02.wav\" WAVE\n"
     "  TRACK 02 AUDIO\n"
     "    INDEX 00 00:00:00\n"
     "    INDEX 01 00:02:00\n"
     "FILE \"03.wav\" WAVE\n"
     "  TRACK 03 AUDIO\n"
     "    INDEX 00 00:00:00\n"
     "    INDEX 01 00:00:10\n",
     // 300 + 150 of 02.wav's head; 400 - 150 + 10; 200 - 10; lead-out 150 + 900.
     "tracks 3 first 1 last 3\n"
     "01 audio 00:02:00 450\n"
     "02 audio 00:08:00 260\n"
     "03 audio 00:11:35 190\n"
     "leadout 00:14:00\n"
     "musicbrainz ID aUH6b1MfvTl4LnfH27Sn4qubtzM-\n"
     "freedb ID 0c000c03\n"},
    {"per-track WAVE files, gaps appended, Windows paths, PREGAP, INDEX 02, REM, zero codes",
     {{"01 - First.wav", true, 500}, {"02 - Second.wav", true, 300}, {"03 - Third.wav", true, 200}},
     "REM GENRE Pop\n"
     "REM DATE 1999\n"
     "REM COMMENT \"ExactAudioCopy v1.0\"\n"
     "CATALOG 0000000000000\n"
     "PERFORMER \"Band\"\n"
     "TITLE \"Album\"\n"
     "FILE \"D:\\Music\\Album\\01 - First.wav\" WAVE\n"
     "  TRACK 01 AUDIO\n"
     "    TITLE \"First\"\n"
     "    ISRC 000000000000\n"
     "    PREGAP 00:00:33\n"
     "    INDEX 01 00:00:00\n"
     "    INDEX 02 00:03:00\n"
     "  TRACK 02 AUDIO\n"
     "    TITLE \"Second\"\n"
     "    ISRC 000000000000\n"
     "    INDEX 00 00:05:50\n"
     "FILE \"D:\\Music\\Album\\02 - Second.wav\" WAVE\n"
     "    INDEX 01 00:00:00\n"
     "  TRACK 03 AUDIO\n"
     "    INDEX 00 00:03:20\n"
     "FILE \"D:\\Music\\Album\\03 - Third.wav\" WAVE\n"
     "    INDEX 01 00:00:00\n",
     // 33 silent frames first; each track holds all of its file, the next one's gap included.
     "tracks 3 first 1 last 3\n"
     "01 audio 00:02:33 500\n"
     "02 audio 00:09:08 300\n"
     "03 audio 00:13:08 200\n"
     "leadout 00:15:58\n"
     "musicbrainz ID Y63RZe_al0QyscaaHdoToWb9fWI-\n"
     "freedb ID 0f000d03\n"},
    {"per-track BIN files, gaps left out and made by PREGAP",
     {{"01.bin", false, 300}, {"02.bin", false, 200}},
     "FILE \"01.bin\" BINARY\n"
     "  TRACK 01 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "FILE \"02.bin\" BINARY\n"
     "  TRACK 02 AUDIO\n"
     "    PREGAP 00:02:00\n"
     "    INDEX 01 00:00:00\n",
     "tracks 2 first 1 last 2\n"
     "01 audio 00:02:00 450\n"
     "02 audio 00:08:00 200\n"
     "leadout 00:10:50\n"
     "musicbrainz ID Pq73SFeak.oC98ykj7R8BxWNtgc-\n"
     "freedb ID 0a000802\n"},
    {"BIN and WAVE mixed, the gap appended to the BIN",
     {{"01.bin", false, 250}, {"02.wav", true, 150, 1000}},
     "FILE \"01.bin\" BINARY\n"
     "  TRACK 01 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "  TRACK 02 AUDIO\n"
     "    INDEX 00 00:03:00\n"
     "FILE \"02.wav\" WAVE\n"
     "    INDEX 01 00:00:00\n",
     "tracks 2 first 1 last 2\n"
     "01 audio 00:02:00 250\n"
     "02 audio 00:05:25 150\n"
     "leadout 00:07:25\n"
     "musicbrainz ID 1AnaN86AaL4_GhtfURs5Dazak3Q-\n"
     "freedb ID 07000502\n"},
    {"INDEX 02 past the next track's 1-frame gap",
     {{"a.bin", false, 600}},
     "FILE \"a.bin\" BINARY\n"
     "  TRACK 01 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "    INDEX 02 00:03:01\n"
     "  TRACK 02 AUDIO\n"
     "    INDEX 00 00:02:74\n"
     "    INDEX 01 00:03:00\n"
     "  TRACK 03 AUDIO\n"
     "    INDEX 00 00:05:00\n"
     "    INDEX 01 00:05:01\n"
     "    INDEX 02 00:06:00\n",
     // INDEX 01 at 0, 225 and 376.
     "tracks 3 first 1 last 3\n"
     "01 audio 00:02:00 225\n"
     "02 audio 00:05:00 151\n"
     "03 audio 00:07:01 224\n"
     "leadout 00:10:00\n"
     "musicbrainz ID R3HBBAUCmjy.ncgS_Jx9KHjnoa0-\n"
     "freedb ID 0e000803\n"},
    {"relative, backslash and absolute paths",
     {{"sub/a.bin", false, 100}, {"b.bin", false, 100}, {"c.wav", true, 50}},
     "FILE \"sub\\a.bin\" BINARY\n"
     "  TRACK 01 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "FILE \"D:\\Music\\Rips\\b.bin\" BINARY\n"
     "  TRACK 02 AUDIO\n"
     "    INDEX 01 00:00:00\n"
     "FILE \"/nowhere/rips/c.wav\" WAVE\n"
     "  TRACK 03 AUDIO\n"
     "    INDEX 01 00:00:00\n",
     "tracks 3 first 1 last 3\n"
     "01 audio 00:02:00 100\n"
     "02 audio 00:03:25 100\n"
     "03 audio 00:04:50 50\n"
     "leadout 00:05:25\n"
     "musicbrainz ID qRYUcNmzllmLyqb1ME48DLIbYt4-\n"
     "freedb ID 09000303\n"},
    {"CR line ends, gaps appended",
     {{"a.wav", true, 200}, {"b.wav", true, 100}},
     "FILE \"a.wav\" WAVE\r TRACK 01 AUDIO\r  INDEX 01 00:00:00\r TRACK 02 AUDIO\r"
     "  INDEX 00 00:02:00\rFILE \"b.wav\" WAVE\r  INDEX 01 00:00:00\r",
     "tracks 2 first 1 last 2\n"
     "01 audio 00:02:00 200\n"
     "02 audio 00:04:50 100\n"
     "leadout 00:06:00\n"
     "musicbrainz ID Qbu6aI0DzD4ot69whJp9KiQsPQE-\n"
     "freedb ID 06000402\n"},
    {"CRLF line ends, gaps appended",
     {{"a.wav", true, 200}, {"b.wav", true, 100}},
     "FILE \"a.wav\" WAVE\r\n TRACK 01 AUDIO\r\n  INDEX 01 00:00:00\r\n TRACK 02 AUDIO\r\n"
     "  INDEX 00 00:02:00\r\nFILE \"b.wav\" WAVE\r\n  INDEX 01 00:00:00\r\n",
     "tracks 2 first 1 last 2\n"
     "01 audio 00:02:00 200\n"
     "02 audio 00:04:50 100\n"
     "leadout 00:06:00\n"
     "musicbrainz ID Qbu6aI0DzD4ot69whJp9KiQsPQE-\n"
     "freedb ID 06000402\n"},
    {"UTF-8 byte-order mark and name, lower-case keywords, unquoted name",
     {{"Caf\xC3\xA9.wav", true, 120}, {"b.bin", false, 30}},
     "\xEF\xBB\xBF"
     "title \"Caf\xC3\xA9\"\nfile \"Caf\xC3\xA9.wav\" wave\n track 01 audio\n  index 01 00:00:00\n"
     "file b.bin binary\n track 02 audio\n  index 01 00:00:00\n",
     "tracks 2 first 1 last 2\n"
     "01 audio 00:02:00 120\n"
     "02 audio 00:03:45 30\n"
     "leadout 00:04:00\n"
     "musicbrainz ID bIG5tI.giGan8.3c2saBaXNppn8-\n"
     "freedb ID 05000202\n"},
    {"Latin-1 sheet naming a file in Latin-1",
     {{"Caf\xC3\xA9.wav", true, 120}},
     "TITLE \"Caf\xE9\"\nFILE \"Caf\xE9.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n",
     "tracks 1 first 1 last 1\n"
     "01 audio 00:02:00 120\n"
     "leadout 00:03:45\n"
     "musicbrainz ID tgLnJXqeSbiIHax7pqp7HftYf.s-\n"
     "freedb ID 02000101\n"},
};

// Exit status and both captured streams of one in-process run of the drive tool.
struct ToolRun {
    int status = 0;
    std::string out, err;
};

class CueLayouts : public ::testing::Test {
  protected:
    // Every call passes the same places, which is how the disc inserted by one call is still there
    // for the status and eject calls that follow.
    ToolRun Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ToolRun run;
        run.status = RunDriveTool(args, out, err, places);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    ImageFolder folder;
    // Both places lie inside the test's own folder, one of them naming a path that is never
    // created.
    DriveToolPlaces places{folder.path() / "VIRTUALCD.TRAY", folder.path() / "no-cdrom-here"};
};

// Inserts each layout and compares the whole status output, track lines, lead-out and the id lines
// after it, against the hand-worked text.
TEST_F(CueLayouts, EachLayoutGivesTheTableOfContentsADriveReports) {
    // Layouts run one after another against the same places, so each one ends with an eject before
    // the next insert.
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        // A fresh folder per layout, so files left by one layout cannot answer the names in
        // another.
        ImageFolder images;
        for (const AudioFileSpec& file : layout.files) {
            // The extra bytes go after the last whole frame, inside the WAVE data too; in the
            // mixed layout 02.wav's 1000 extra bytes leave track 2 at 150 frames.
            const std::string frames = ImageFolder::Frames(file.frames, 1, file.extraBytes);
            images.Write(file.name, file.wave ? ImageFolder::Wave(frames) : frames);
        }
        // The sheet's full path is both the insert argument and what status prints on its disc
        // line.
        const std::string cue = images.Write("disc.cue", layout.sheet).string();
        const ToolRun insert = Run({"insert", cue});
        ASSERT_EQ(insert.status, 0) << insert.err;
        const ToolRun status = Run({"status"});
        // The AccurateRip id is held against published discs in the drive tool's tests.
        std::string out = status.out;
        // Drops the AccurateRip line, newline included, when present; everything else is compared
        // byte for byte.
        const size_t accurateRip = out.find("accuraterip ID ");
        if (accurateRip != std::string::npos) {
            out.erase(accurateRip, out.find('\n', accurateRip) + 1 - accurateRip);
        }
        EXPECT_EQ(out, "disc " + cue + "\n" + layout.status) << status.err;
        // The eject must succeed so the next layout starts from an empty drive.
        ASSERT_EQ(Run({"eject"}).status, 0);
    }
}

// Faults of the same layouts are refused at insertion, naming the line.
TEST_F(CueLayouts, RefusesWhatADriveCannotPlayNamingTheLine) {
    // 01.wav holds 300 frames and 02.wav 100; every case below measures its INDEX points against
    // these lengths.
    folder.Write("01.wav", ImageFolder::Wave(ImageFolder::Frames(300, 1)));
    folder.Write("02.wav", ImageFolder::Wave(ImageFolder::Frames(100, 1)));
    // Track 1's INDEX 01 sits 2 frames into 01.wav, so an INDEX 00 of track 2 at 00:00:01 falls
    // before it.
    const std::string head = "FILE \"01.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:02\n";
    struct Bad {
        std::string sheet;
        const char* error;
    };
    // Times convert at 75 frames a second: INDEX 00 at 00:04:00 is frame 300, exactly the end of
    // the 300-frame 01.wav, and INDEX 02 at 00:01:40 is frame 115, past 02.wav's 100. A FILE
    // holding no TRACK is reported at the line of the next FILE, and a track lacking INDEX 01 at
    // the sheet's last line. The last case names d.bin, which is never written, yet the
    // sector-size fault is the one reported.
    const Bad cases[] = {
        {head + " TRACK 02 AUDIO\n  INDEX 00 00:04:00\nFILE \"02.wav\" WAVE\n  INDEX 01 00:00:00\n",
         "line 5: INDEX 00 of track 2 at 00:04:00 lies at or past the end of \"01.wav\" "
         "(300 frames)"},
        {head + " TRACK 02 AUDIO\n  INDEX 00 00:00:01\nFILE \"02.wav\" WAVE\n  INDEX 01 00:00:00\n",
         "line 5: INDEX 00 of track 2 at 00:00:01 does not come after the INDEX before it "
         "(INDEX 01 of track 1 at 00:00:02)"},
        {head + "FILE \"02.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n INDEX 02 00:01:40\n",
         "line 7: INDEX 02 of track 2 at 00:01:40 lies at or past the end of \"02.wav\" "
         "(100 frames)"},
        {head + " TRACK 02 AUDIO\n  INDEX 00 00:03:00\nFILE \"02.wav\" WAVE\n",
         "line 6: track 2 has no INDEX 01"},
        {head + " TRACK 02 AUDIO\n  INDEX 00 00:03:00\nFILE \"02.wav\" WAVE\nFILE \"01.wav\" WAVE\n"
                "  INDEX 01 00:00:00\n",
         "line 7: FILE \"02.wav\" holds no TRACK"},
        {head + " TRACK 02 MODE1/2352\n  INDEX 00 00:03:00\nFILE \"02.wav\" WAVE\n"
                "  INDEX 01 00:00:00\n",
         "line 4: track 02 is a data track in a WAVE file"},
        {"FILE \"02.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
         "  INDEX 00 00:01:00\nFILE \"d.bin\" BINARY\n  PREGAP 00:01:00\n  INDEX 01 00:00:00\n"
         " TRACK 03 MODE1/2048\n  INDEX 01 00:00:10\n",
         "line 9: tracks with different sector sizes share the FILE \"d.bin\""},
    };
    // Each refusal exits with status 1 and a single line on the error stream naming the sheet and
    // the fault.
    for (const Bad& bad : cases) {
        const std::string cue = folder.Write("disc.cue", bad.sheet).string();
        const ToolRun insert = Run({"insert", cue});
        EXPECT_EQ(insert.status, 1) << bad.sheet;
        EXPECT_EQ(insert.err, "plavona-drive: cannot insert " + cue + ": " + bad.error + "\n");
    }
    // None of the refused inserts left a disc in the drive.
    EXPECT_EQ(Run({"status"}).out, "empty\n");
}

}  // namespace
