// plavona-drive: the tray from the command line, and the set-up that registers the driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "device/virtual/drive_state_file.h"
#include "device/virtual/drive_tool.h"
#include "device/virtual/tone_image.h"
#include "platform/core/ini_profile.h"
#include "support/scoped_windows_directory.h"

namespace {

namespace fs = std::filesystem;

// Outcome of one tool run. The cases below expect status 0 on success, 1 when the tool refuses an
// image or length, and 2 on wrong usage.
struct ToolRun {
    int status = 0;
    std::string out, err;
};

// A private Windows directory for each test.
class DriveTool : public ::testing::Test {
  protected:
    // windir_ is copied from scopedWindir_, which works only because scopedWindir_ is declared
    // first. places_ is set to the tray file inside that directory and to a path that no test
    // creates, so setup finds no drive there unless a test points cdromDevice elsewhere.
    DriveTool() : windir_(scopedWindir_.path()) {
        places_ = {windir_ / "VIRTUALCD.TRAY", windir_ / "no-cdrom-here"};
    }

    // Each call is a separate run, and runs share only the files under windir_. That is why an
    // insert followed by a status sees the disc: the tray file carries it between runs.
    ToolRun Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ToolRun run;
        run.status = RunDriveTool(args, out, err, places_);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    std::string Path(const std::string& name) const { return (windir_ / name).string(); }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next run reads it. Binary mode keeps the text byte for byte.
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(windir_ / name, std::ios::binary) << text;
    }

    // Must stay above windir_, which is initialised from it.
    ScopedWindowsDirectory scopedWindir_;
    fs::path windir_;
    DriveToolPlaces places_;

  private:
    std::optional<std::string> previous_;
};

// A fresh directory has no tray file, so the drive reads as empty.
TEST_F(DriveTool, StatusOfAnEmptyDriveIsEmpty) {
    const ToolRun run = Run({"status"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "empty\n");
}

// Lengths are minutes:seconds.frames at 75 frames a second. Track 1 is 20*75 = 1500 frames at 150
// (00:02:00). Track 2 is 221*75+70 = 16645 frames at 1650 (00:22:00). Track 3 is 151 frames at
// 18295, which is 243 s r 70, giving 04:03:70. The lead-out is 18446, or 04:05:71.
TEST_F(DriveTool, StatusPrintsTheTableOfContentsOfTheInsertedImage) {
    ASSERT_EQ(Run({"make-image", Path("x.cue"), "--tracks", "0:20.00,3:41.70,0:02.01"}).status, 0);
    const ToolRun insert = Run({"insert", Path("x.cue")});
    ASSERT_EQ(insert.status, 0) << insert.err;
    const ToolRun run = Run({"status"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "disc " + Path("x.cue") +
                           "\n"
                           "tracks 3 first 1 last 3\n"
                           "01 audio 00:02:00 1500\n"
                           "02 audio 00:22:00 16645\n"
                           "03 audio 04:03:70 151\n"
                           "leadout 04:05:71\n"
                           "musicbrainz ID Pm2d.bKd7J72vq7XQaEEMomimqA-\n"
                           "freedb ID 0f00f303\n"
                           "accuraterip ID 003-00009435-0001fe3c-0f00f303\n");
}

// The disc-id lines of discs whose ids the services publish: a plain audio disc, and an enhanced
// CD whose data track follows the audio in the sheet as rips hold it (without the gap between
// the sessions, which the drive puts back). The image's audio is a sparse file: only its length
// counts.
TEST_F(DriveTool, StatusGivesTheIdsTheServicesPublish) {
    // `starts` and `leadOut` are absolute disc frames, counting the 150-frame offset before track
    // 1.
    struct Case {
        const char* what;
        std::vector<int> starts;  // on the disc; the last one data when `data`
        bool data;
        int leadOut;
        const char* lines;
    };
    const Case cases[] = {
        {"plain audio",
         {150, 15363, 32314, 46592, 63414, 80489},
         false,
         95462,
         "leadout 21:12:62\n"
         "musicbrainz ID 49HHV7Eb8UKF3aQiNmu1GR8vKTY-\n"
         "freedb ID 3404f606\n"
         "accuraterip ID 006-000513be-001b2231-3404f606\n"},
        {"enhanced",
         {150, 12767, 40487, 63225, 93410, 118115, 151865, 184340, 215260, 247455, 281735},
         true,
         333801,
         "10 audio 54:59:30 22880\n"
         "11 data 62:36:35 52066\n"
         "leadout 74:10:51\n"
         "musicbrainz ID 9AQWqQ0eCCwktwPPrIUIYkUw2Uo-\n"
         "freedb ID 9e11600b\n"
         "accuraterip ID 010-00164419-00b9f6e2-9e11600b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The enhanced disc's data track sits 11400 frames further on the disc than in the file.
        // The sheet position is therefore start - 150 - gap: 281735 gives 270185, written as
        // 60:02:35. Status must report the disc position, 281735 = 62:36:35.
        const int gap = c.data ? 11400 : 0;
        std::string cue = "FILE \"disc.bin\" BINARY\n";
        for (size_t i = 0; i < c.starts.size(); ++i) {
            const bool data = c.data && i + 1 == c.starts.size();
            const int frame = c.starts[i] - 150 - (data ? gap : 0);
            char line[80];
            // A file frame f is written as f/4500 minutes, f/75%60 seconds and f%75 frames. For
            // example, 15363 - 150 = 15213 becomes 03:22:63.
            std::snprintf(line, sizeof line, " TRACK %02d %s\n  INDEX 01 %02d:%02d:%02d\n",
                          int(i + 1), data ? "MODE1/2352" : "AUDIO", frame / 4500, frame / 75 % 60,
                          frame % 75);
            cue += line;
        }
        WriteFile("disc.cue", cue);
        WriteFile("disc.bin", "");
        // Only the file's length matters, since the lead-out is derived from it. Plain:
        // (95462-150)*2352 bytes gives lead-out 95462, which is 21:12:62. Enhanced: the gap is
        // taken off here and restored by the drive.
        fs::resize_file(windir_ / "disc.bin", uintmax_t(c.leadOut - 150 - gap) * 2352);
        ASSERT_EQ(Run({"insert", Path("disc.cue")}).status, 0);
        const ToolRun run = Run({"status"});
        EXPECT_EQ(run.status, 0);
        // The search is for a substring because the output also holds the disc line and the
        // earlier track lines.
        EXPECT_NE(run.out.find(c.lines), std::string::npos) << run.out;
    }
}

// The tray keeps the read offset and the unreliable sectors the drive is to read with; malformed
// ones are wrong usage.
TEST_F(DriveTool, InsertTakesAReadOffsetAndUnreliableSectors) {
    ASSERT_EQ(Run({"make-image", Path("x.cue"), "--tracks", "0:02.00"}).status, 0);
    // `offset` is what the tray must hold after the run. It is 0 whenever the insert is refused.
    const struct {
        std::vector<std::string> args;
        int status, offset;
    } cases[] = {
        {{"insert", Path("x.cue"), "--read-offset", "+6"}, 0, 6},
        {{"insert", "--read-offset", "-1164", Path("x.cue")}, 0, -1164},
        {{"insert", Path("x.cue")}, 0, 0},
        {{"insert", Path("x.cue"), "--read-offset", "six"}, 2, 0},
        {{"insert", Path("x.cue"), "--read-offset", "30000"}, 2, 0},
        {{"insert", Path("x.cue"), "--read-offset"}, 2, 0},
        {{"insert", Path("x.cue"), "--unreliable", "10-20:always", "--read-offset", "-3"}, 0, -3},
        {{"insert", Path("x.cue"), "--unreliable", "20-10"}, 2, 0},
        {{"insert", Path("x.cue"), "--unreliable", "10-20:sometimes"}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Ejecting first makes each case start empty, so a refused insert must leave no disc
        // behind.
        ASSERT_EQ(Run({"eject"}).status, 0);
        EXPECT_EQ(Run(c.args).status, c.status);
        DriveStateFile tray(places_.tray);
        EXPECT_EQ(tray.Disc().empty(), c.status != 0);
        EXPECT_EQ(tray.ReadOffset(), c.offset);
        // The one accepted case that gives --unreliable is the only case with more than four
        // arguments. Sector 15 lies inside 10-20, and 21 lies outside it.
        const bool unreliable = c.status == 0 && c.args.size() > 4;
        EXPECT_EQ(tray.Unreliable().Holds(15), unreliable);
        EXPECT_EQ(tray.Unreliable().always, unreliable);
        EXPECT_FALSE(tray.Unreliable().Holds(21));
    }
}

TEST_F(DriveTool, InsertRefusesABadImageAndLeavesTheTrayAsItWas) {
    ASSERT_EQ(Run({"make-image", Path("good.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("good.cue")}).status, 0);
    const std::string before = Run({"status"}).out;
    // The seconds field 61 is out of range; lost.cue names a file that does not exist.
    WriteFile("bad.cue", "FILE good.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:61:00\n");
    WriteFile("lost.cue", "FILE \"lost.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    struct Case {
        std::string cue;
        const char* reason;
    };
    const Case cases[] = {{Path("bad.cue"), "61 seconds"},
                          {Path("lost.cue"), "\"lost.bin\" is missing"},
                          {Path("nosuch.cue"), "cannot be found"}};
    for (const Case& c : cases) {
        const ToolRun run = Run({"insert", c.cue});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot insert"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Each refusal must leave the good disc's status unchanged.
        EXPECT_EQ(Run({"status"}).out, before);
    }
}

TEST_F(DriveTool, EjectEmptiesTheDrive) {
    ASSERT_EQ(Run({"make-image", Path("x.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("x.cue")}).status, 0);
    EXPECT_EQ(Run({"eject"}).status, 0);
    EXPECT_EQ(Run({"status"}).out, "empty\n");
}

// With the audio file gone, standard output says only "empty" and the reason goes to the error
// stream.
TEST_F(DriveTool, StatusOfAnImageThatWentAwayIsEmptyWithTheReason) {
    ASSERT_EQ(Run({"make-image", Path("x.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("x.cue")}).status, 0);
    fs::remove(windir_ / "x.bin");
    const ToolRun run = Run({"status"});
    EXPECT_EQ(run.out, "empty\n");
    EXPECT_NE(run.err.find("missing"), std::string::npos);
}

TEST_F(DriveTool, MakeImageWritesDistinctTonesWithTrackOneAtTheStart) {
    // Track 1 is 10 frames and track 2 is 20 frames, so the file holds 30 frames of 2352 bytes and
    // track 1 starts at byte 0.
    ASSERT_EQ(Run({"make-image", Path("t.cue"), "--tracks", "0:00.10,0:00.20"}).status, 0);
    std::ifstream bin(windir_ / "t.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(bin)), {});
    ASSERT_EQ(bytes.size(), size_t{30} * 2352);
    // Each stereo sample is 4 bytes, as two little-endian 16-bit channels with channel 1 at offset
    // 2.
    const auto sample = [&](size_t index, int channel) {
        const size_t at = index * 4 + size_t(channel) * 2;
        return static_cast<int16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    };
    int differing = 0;
    // Track 2 begins at sample 588*10. Stepping by 37 checks 159 samples per track, and requiring
    // more than 100 differences keeps the two tones apart.
    for (int n = 0; n < 588 * 10; n += 37) {
        EXPECT_EQ(sample(size_t(n), 0), ToneSample(1, n));
        EXPECT_EQ(sample(size_t(n), 1), ToneSample(1, n));
        EXPECT_EQ(sample(size_t(588 * 10 + n), 0), ToneSample(2, n));
        differing += ToneSample(1, n) != ToneSample(2, n) ? 1 : 0;
    }
    EXPECT_GT(differing, 100);
}

TEST_F(DriveTool, RefusesWrongUsageAndBadLengths) {
    EXPECT_EQ(Run({}).status, 2);
    EXPECT_EQ(Run({"spin"}).status, 2);
    EXPECT_EQ(Run({"insert"}).status, 2);
    EXPECT_EQ(Run({"make-image", Path("t.cue")}).status, 2);
    const ToolRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: plavona-drive insert IMAGE.cue"), std::string::npos);
    // Rejected lengths: no frames field, 60 seconds, 75 frames, zero length, empty list entries,
    // and text. None of them may leave t.cue behind.
    for (const char* lengths : {"0:20", "0:60.00", "0:20.75", "0:00.00", "1:00.00,,", "x"}) {
        const ToolRun run = Run({"make-image", Path("t.cue"), "--tracks", lengths});
        EXPECT_EQ(run.status, 1) << lengths;
        EXPECT_FALSE(fs::exists(windir_ / "t.cue")) << lengths;
    }
}

// With nothing at the cdrom path and no existing entries, setup writes CDAudio=virtual, inserts
// the three-track demo disc and sets a default printer.
TEST_F(DriveTool, SetupRegistersTheVirtualDriverAndInsertsTheDemoDisc) {
    const ToolRun run = Run({"setup"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"), "virtual");
    const std::string status = Run({"status"}).out;
    // rfind with position 0 returning 0 means status starts with this prefix.
    EXPECT_EQ(status.rfind("disc " + DemoDiscPath().string() + "\ntracks 3 ", 0), 0u) << status;
    EXPECT_EQ(GetProfileString("windows", "device", ""), "Plavona PDF,PDF,PLAVONA.PDF");
    // A second set-up changes nothing.
    EXPECT_EQ(Run({"setup"}).status, 0);
    EXPECT_EQ(Run({"status"}).out, status);
}

TEST_F(DriveTool, SetupKeepsAnExistingPrinter) {
    ASSERT_TRUE(WritePrivateProfileString("windows", "device", "Laser,CUPS,LPT1:", "WIN.INI"));
    ASSERT_EQ(Run({"setup"}).status, 0);
    EXPECT_EQ(GetProfileString("windows", "device", ""), "Laser,CUPS,LPT1:");
}

// When the cdrom path exists, setup registers the cdrom driver and inserts nothing.
TEST_F(DriveTool, SetupRegistersTheCdromDriverWhereADriveExists) {
    WriteFile("cdrom", "");
    places_.cdromDevice = windir_ / "cdrom";
    ASSERT_EQ(Run({"setup"}).status, 0);
    EXPECT_EQ(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"), "cdrom");
    EXPECT_EQ(Run({"status"}).out, "empty\n");
}

TEST_F(DriveTool, SetupKeepsAnExistingDriverEntryAndTheDiscInTheDrive) {
    ASSERT_TRUE(WritePrivateProfileString("MCI", "CDAudio", "cdrom", "SYSTEM.INI"));
    ASSERT_EQ(Run({"setup"}).status, 0);
    EXPECT_EQ(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"), "cdrom");
    EXPECT_EQ(Run({"status"}).out, "empty\n");

    // With CDAudio already set to virtual and a disc in the tray, setup keeps that disc rather
    // than the demo.
    ASSERT_TRUE(WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI"));
    ASSERT_EQ(Run({"make-image", Path("mine.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("mine.cue")}).status, 0);
    ASSERT_EQ(Run({"setup"}).status, 0);
    EXPECT_EQ(Run({"status"}).out.rfind("disc " + Path("mine.cue") + "\n", 0), 0u);
}

}  // namespace
