// The built plavona-rip stopped as the desktop stops it (SIGTERM) and as Ctrl+C does (SIGINT),
// half-way through a track: it removes the hidden part file of that track, writes its log saying
// it was stopped and exits with a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "device/virtual/drive_state_file.h"
#include "platform/core/ini_profile.h"
#include "rip/rip_fixture.h"
#include "support/scoped_windows_directory.h"

namespace fs = std::filesystem;
using rip_test::ReadText;
using rip_test::TempFolder;

namespace {

// Ten minutes of noise in one track, then a short second one: at the slowest FLAC level the
// first track takes seconds to save, long after its part file has appeared.
constexpr int kFramesPerSecond = 75;
constexpr int kLongTrackFrames = 10 * 60 * kFramesPerSecond;
constexpr int kShortTrackFrames = 10 * kFramesPerSecond;
constexpr int kBytesPerFrame = 2352;

fs::path WriteLongImage(const fs::path& folder) {
    fs::create_directories(folder);
    {
        std::ofstream bin(folder / "long.bin", std::ios::binary);
        std::vector<char> frame(kBytesPerFrame);
        uint32_t seed = 2024;
        for (int f = 0; f < kLongTrackFrames + kShortTrackFrames; ++f) {
            for (char& byte : frame) {
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<char>(seed >> 24);
            }
            bin.write(frame.data(), static_cast<std::streamsize>(frame.size()));
        }
    }
    std::ofstream(folder / "long.cue") << "PERFORMER \"Signal Artist\"\n"
                                          "TITLE \"Signal Title\"\n"
                                          "FILE \"long.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n"
                                          "    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n"
                                          "    INDEX 01 10:00:00\n";
    return folder / "long.cue";
}

// The hidden part files under `folder`, at any depth.
std::vector<fs::path> PartFiles(const fs::path& folder) {
    std::vector<fs::path> parts;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 6 && name.front() == '.' && name.ends_with(".part")) {
            parts.push_back(it->path());
        }
    }
    return parts;
}

pid_t StartRip(const fs::path& folder) {
    const std::vector<std::string> arguments = {PLAVONA_RIP_TOOL, "--offline",    "--level", "8",
                                                "--folder",       folder.string()};
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

TEST(RipToolSignals, TermAndIntRemoveThePartFileWriteStoppedInTheLogAndFail) {
    ScopedWindowsDirectory windir;
    ASSERT_TRUE(WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI"));
    // No database to ask: the rip reads and saves, nothing else.
    ASSERT_TRUE(WritePrivateProfileString("Rip", "AccurateRip", "", "PLAVONA.INI"));
    TempFolder temp;
    ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(WriteLongImage(temp.path())));

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const fs::path out = temp.path() / (signal == SIGTERM ? "term" : "int");
        const pid_t child = StartRip(out);
        ASSERT_GT(child, 0);
        // A generous bound, only so that a rip that never starts cannot hang the test.
        bool exited = false;
        int status = 0;
        std::vector<fs::path> parts;
        for (int tries = 0; tries < 120'000 && parts.empty(); ++tries) {
            parts = PartFiles(out);
            if (parts.empty()) {
                exited = ::waitpid(child, &status, WNOHANG) == child;
                if (exited) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (!exited && parts.empty()) {
            ::kill(child, SIGKILL);
        }
        ASSERT_FALSE(exited) << "the rip ended before its part file was seen";
        ASSERT_FALSE(parts.empty()) << "no part file appeared";
        ASSERT_EQ(::kill(child, signal), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal rather than stopped by it";
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_TRUE(PartFiles(out).empty());
        const fs::path log = out / "Signal Artist" / "Signal Title" / "Signal Title.log";
        ASSERT_TRUE(fs::exists(log));
        EXPECT_NE(ReadText(log).find("stopped"), std::string::npos) << ReadText(log);
        EXPECT_FALSE(fs::exists(out / "Signal Artist" / "Signal Title" / "02 Track 02.flac"));
    }
}

}  // namespace
