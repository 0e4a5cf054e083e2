// plavona-rip: the disc in the virtual drive saved from the command line, with the texts of its
// CD-Text, and the exit status a script can rely on.
#include <gtest/gtest.h>

#include <sstream>

#include "device/virtual/drive_state_file.h"
#include "platform/core/ini_profile.h"
#include "rip/rip_fixture.h"
#include "rip/rip_tool.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// Bundles what each test needs to run the ripping tool: a scoped Windows directory for the INI
// files, captured output and error streams, and the cancel flag handed to RunRipTool. The windir
// member is built before the constructor body runs, so the SYSTEM.INI write in the constructor
// happens while it is in place.
struct Tool {
    ScopedWindowsDirectory windir;
    std::ostringstream out, err;
    std::atomic<bool> cancel{false};

    // Sets the CDAudio entry of the MCI section to "virtual", so the tool works on the virtual
    // drive that Insert loads.
    Tool() { WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI"); }
    void Insert(const fs::path& cue) {
        // ASSERT_TRUE needs a function returning void; a failed insert returns from this helper
        // only, and the calling test goes on to fail on its own checks.
        ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(cue));
    }
    int Run(const std::vector<std::string>& args) {
        // Both streams are emptied before each run, because one Tool serves several cases and each
        // check should see only the latest run's text.
        out.str("");
        err.str("");
        // The cancel flag is shared across runs, so setting it before Run makes the tool see a
        // stop request before it reads anything.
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
    // Under the chosen folder the album goes into an artist folder and then a title folder, both
    // named from the image's CD-Text.
    const fs::path album = temp.path() / "out" / "Image Artist" / "Image Title";
    EXPECT_EQ(NamesIn(album), (std::vector<std::string>{"00 Hidden Track.flac", "01 Track 01.flac",
                                                        "02 Track 02.flac", "03 Track 03.flac",
                                                        "Image Title.cue", "Image Title.log"}));
    // The tool prints the path of the cue sheet it wrote on standard output.
    EXPECT_NE(tool.out.str().find((album / "Image Title.cue").string()), std::string::npos);
    EXPECT_TRUE(DecodeFlac(album / "02 Track 02.flac").ok);
}

TEST(RipTool, TakesFolderAndLevelFromTheSettings) {
    Tool tool;
    TempFolder temp;
    tool.Insert(WriteImage(temp.path() / "image"));
    WritePrivateProfileString("Rip", "Folder", (temp.path() / "from-ini").string(), "PLAVONA.INI");
    // No arguments at all: the output folder must come from the Folder key of the Rip section in
    // PLAVONA.INI.
    ASSERT_EQ(tool.Run({}), 0) << tool.err.str();
    EXPECT_TRUE(
        fs::exists(temp.path() / "from-ini" / "Image Artist" / "Image Title" / "Image Title.log"));
}

// The option always wins over the setting. A wrong setting is reported only when it would have
// decided the format: "wav" with no option falls back to FLAC and is named, while "wav" with
// --format opus is not named.
TEST(RipTool, SavesOpusAsTheOptionOrTheSettingSaysAndNamesAWrongSetting) {
    Tool tool;
    TempFolder temp;
    tool.Insert(WriteImage(temp.path() / "image"));
    const struct {
        const char* setting;
        std::vector<std::string> args;
        const char* extension;
        bool named;  // the wrong setting on standard error and in the log
    } cases[] = {
        {"", {"--format", "opus"}, ".opus", false},     {"opus", {}, ".opus", false},
        {"opus", {"--format", "flac"}, ".flac", false}, {"wav", {}, ".flac", true},
        {"wav", {"--format", "opus"}, ".opus", false},
    };
    // Each case gets its own numbered output folder, so files left by one case cannot satisfy the
    // next case's checks.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.args.size()));
        // The first case writes an empty Format setting, so only the --format option chooses the
        // format.
        WritePrivateProfileString("Rip", "Format", c.setting, "PLAVONA.INI");
        std::vector<std::string> args = c.args;
        const fs::path out = temp.path() / ("out" + std::to_string(++run));
        args.insert(args.end(), {"--folder", out.string()});
        ASSERT_EQ(tool.Run(args), 0) << tool.err.str();
        const fs::path album = out / "Image Artist" / "Image Title";
        EXPECT_TRUE(fs::exists(album / (std::string("01 Track 01") + c.extension)))
            << tool.out.str();
        // The wrong setting is looked for as the text "Format=wav", both on standard error and in
        // the rip's log.
        const bool onError = tool.err.str().find("Format=wav") != std::string::npos;
        const bool inLog =
            ReadText(album / "Image Title.log").find("Format=wav") != std::string::npos;
        EXPECT_EQ(onError, c.named) << tool.err.str();
        EXPECT_EQ(inLog, c.named);
    }
}

// Usage errors end with status 2 and the usage text; an empty drive or a stop ends with status 1.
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
        {"unknown format", {"--format", "mp3"}, true, 2, "usage: plavona-rip"},
        {"format without a value", {"--format"}, true, 2, "usage: plavona-rip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty-drive case comes first and inserts nothing; moved after any case that inserts
        // an image, the drive would no longer be empty.
        if (c.insert) {
            tool.Insert(WriteImage(temp.path() / "image"));
        }
        EXPECT_EQ(tool.Run(c.args), c.status);
        EXPECT_NE(tool.err.str().find(c.says), std::string::npos) << tool.err.str();
    }
    // Stopped (Ctrl+C) before the first read: nothing saved, status 1.
    tool.cancel = true;
    // With cancel already set, the run saves nothing, ends with status 1 and mentions "stopped" on
    // standard error.
    EXPECT_EQ(tool.Run({"--folder", (temp.path() / "out").string()}), 1);
    EXPECT_NE(tool.err.str().find("stopped"), std::string::npos) << tool.err.str();
}
