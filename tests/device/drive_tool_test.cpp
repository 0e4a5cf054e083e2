// plavona-drive: the tray from the command line, and the set-up that registers the driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "device/virtual/drive_tool.h"
#include "device/virtual/tone_image.h"
#include "platform/core/ini_profile.h"
#include "support/scoped_windows_directory.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = 0;
    std::string out, err;
};

// A private Windows directory for each test.
class DriveTool : public ::testing::Test {
  protected:
    DriveTool() : windir_(scopedWindir_.path()) {
        places_ = {windir_ / "VIRTUALCD.TRAY", windir_ / "no-cdrom-here"};
    }

    ToolRun Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ToolRun run;
        run.status = RunDriveTool(args, out, err, places_);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    std::string Path(const std::string& name) const { return (windir_ / name).string(); }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(windir_ / name, std::ios::binary) << text;
    }

    ScopedWindowsDirectory scopedWindir_;
    fs::path windir_;
    DriveToolPlaces places_;

  private:
    std::optional<std::string> previous_;
};

TEST_F(DriveTool, StatusOfAnEmptyDriveIsEmpty) {
    const ToolRun run = Run({"status"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "empty\n");
}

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
                           "freedb ID 0f00f303\n");
}

// The disc-id lines of a disc whose ids the databases publish. The image's audio is a sparse
// file: only its length counts.
TEST_F(DriveTool, StatusGivesTheMusicBrainzAndFreedbIds) {
    const int starts[] = {150, 15363, 32314, 46592, 63414, 80489};
    std::string cue = "FILE \"six.bin\" BINARY\n";
    for (int i = 0; i < 6; ++i) {
        const int frame = starts[i] - 150;
        char line[64];
        std::snprintf(line, sizeof line, " TRACK %02d AUDIO\n  INDEX 01 %02d:%02d:%02d\n", i + 1,
                      frame / 4500, frame / 75 % 60, frame % 75);
        cue += line;
    }
    WriteFile("six.cue", cue);
    WriteFile("six.bin", "");
    fs::resize_file(windir_ / "six.bin", uintmax_t{95462 - 150} * 2352);
    ASSERT_EQ(Run({"insert", Path("six.cue")}).status, 0);
    const ToolRun run = Run({"status"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("leadout 21:12:62\n"
                           "musicbrainz ID 49HHV7Eb8UKF3aQiNmu1GR8vKTY-\n"
                           "freedb ID 3404f606\n"),
              std::string::npos)
        << run.out;
}

TEST_F(DriveTool, InsertRefusesABadImageAndLeavesTheTrayAsItWas) {
    ASSERT_EQ(Run({"make-image", Path("good.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("good.cue")}).status, 0);
    const std::string before = Run({"status"}).out;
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
        EXPECT_EQ(Run({"status"}).out, before);
    }
}

TEST_F(DriveTool, EjectEmptiesTheDrive) {
    ASSERT_EQ(Run({"make-image", Path("x.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("x.cue")}).status, 0);
    EXPECT_EQ(Run({"eject"}).status, 0);
    EXPECT_EQ(Run({"status"}).out, "empty\n");
}

TEST_F(DriveTool, StatusOfAnImageThatWentAwayIsEmptyWithTheReason) {
    ASSERT_EQ(Run({"make-image", Path("x.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("x.cue")}).status, 0);
    fs::remove(windir_ / "x.bin");
    const ToolRun run = Run({"status"});
    EXPECT_EQ(run.out, "empty\n");
    EXPECT_NE(run.err.find("missing"), std::string::npos);
}

TEST_F(DriveTool, MakeImageWritesDistinctTonesWithTrackOneAtTheStart) {
    ASSERT_EQ(Run({"make-image", Path("t.cue"), "--tracks", "0:00.10,0:00.20"}).status, 0);
    std::ifstream bin(windir_ / "t.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(bin)), {});
    ASSERT_EQ(bytes.size(), size_t{30} * 2352);
    const auto sample = [&](size_t index, int channel) {
        const size_t at = index * 4 + size_t(channel) * 2;
        return static_cast<int16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    };
    int differing = 0;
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
    for (const char* lengths : {"0:20", "0:60.00", "0:20.75", "0:00.00", "1:00.00,,", "x"}) {
        const ToolRun run = Run({"make-image", Path("t.cue"), "--tracks", lengths});
        EXPECT_EQ(run.status, 1) << lengths;
        EXPECT_FALSE(fs::exists(windir_ / "t.cue")) << lengths;
    }
}

TEST_F(DriveTool, SetupRegistersTheVirtualDriverAndInsertsTheDemoDisc) {
    const ToolRun run = Run({"setup"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"), "virtual");
    const std::string status = Run({"status"}).out;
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

    ASSERT_TRUE(WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI"));
    ASSERT_EQ(Run({"make-image", Path("mine.cue"), "--tracks", "0:05.00"}).status, 0);
    ASSERT_EQ(Run({"insert", Path("mine.cue")}).status, 0);
    ASSERT_EQ(Run({"setup"}).status, 0);
    EXPECT_EQ(Run({"status"}).out.rfind("disc " + Path("mine.cue") + "\n", 0), 0u);
}

}  // namespace
