// plavona-rip: the disc in the virtual drive saved from the command line, with the texts of its
// CD-Text, and the exit status a script can rely on.
#include <gtest/gtest.h>

#include <sstream>

#include "device/virtual/drive_state_file.h"
#include "platform/core/ini_profile.h"
#include "rip/rip_tool.h"
#include "support/scoped_windows_directory.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

struct Tool {
    ScopedWindowsDirectory windir;
    std::ostringstream out, err;
    std::atomic<bool> cancel{false};

    Tool() { WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI"); }
    void Insert(const fs::path& cue) {
        ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(cue));
    }
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunRipTool(args, out, err, cancel, false);
    }
};

}  // namespace

TEST(RipTool, SavesTheVirtualDrivesDiscNamedByItsCdText) {
    Tool tool;
    TempFolder temp;
    tool.Insert(WriteImage(temp.path() / "image"));
    ASSERT_EQ(tool.Run({"--folder", (temp.path() / "out").string(), "--level", "8"}), 0)
        << tool.err.str();
    const fs::path album = temp.path() / "out" / "Image Artist" / "Image Title";
    EXPECT_EQ(NamesIn(album), (std::vector<std::string>{"00 Hidden Track.flac", "01 Track 01.flac",
                                                        "02 Track 02.flac", "03 Track 03.flac",
                                                        "Image Title.cue", "Image Title.log"}));
    EXPECT_NE(tool.out.str().find((album / "Image Title.cue").string()), std::string::npos);
    EXPECT_TRUE(DecodeFlac(album / "02 Track 02.flac").ok);
}

TEST(RipTool, TakesFolderAndLevelFromTheSettings) {
    Tool tool;
    TempFolder temp;
    tool.Insert(WriteImage(temp.path() / "image"));
    WritePrivateProfileString("Rip", "Folder", (temp.path() / "from-ini").string(), "PLAVONA.INI");
    ASSERT_EQ(tool.Run({}), 0) << tool.err.str();
    EXPECT_TRUE(
        fs::exists(temp.path() / "from-ini" / "Image Artist" / "Image Title" / "Image Title.log"));
}

TEST(RipTool, FailsWithAReasonAndANonZeroStatus) {
    Tool tool;
    TempFolder temp;
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool insert;
        int status;
        const char* says;
    } cases[] = {
        {"empty drive", {"--folder", "x"}, false, 1, "the virtual drive is empty"},
        {"unknown option", {"--fast"}, true, 2, "usage: plavona-rip"},
        {"level out of range", {"--level", "9"}, true, 2, "usage: plavona-rip"},
        {"level not a number", {"--level", "five"}, true, 2, "usage: plavona-rip"},
        {"folder without a value", {"--folder"}, true, 2, "usage: plavona-rip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.insert) {
            tool.Insert(WriteImage(temp.path() / "image"));
        }
        EXPECT_EQ(tool.Run(c.args), c.status);
        EXPECT_NE(tool.err.str().find(c.says), std::string::npos) << tool.err.str();
    }
    // Stopped (Ctrl+C) before the first read: nothing saved, status 1.
    tool.cancel = true;
    EXPECT_EQ(tool.Run({"--folder", (temp.path() / "out").string()}), 1);
    EXPECT_NE(tool.err.str().find("stopped"), std::string::npos) << tool.err.str();
}
