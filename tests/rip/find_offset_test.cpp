// Read offsets: the virtual drive made to read like drives of offsets -1164, +6 and +1776,
// plavona-rip --find-offset finding each from the database's file (made here from the test's own
// audio), and a rip with [Rip] ReadOffset= that matches the database again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/virtual/drive_state_file.h"
#include "disc/disc_ids.h"
#include "platform/core/ini_profile.h"
#include "rip/find_offset.h"
#include "rip/rip_fixture.h"
#include "rip/rip_tool.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

constexpr int kTrackFrames = 600;  // long enough to hold sector 450 and the search around it
constexpr int kTracks = 3;

// Deterministic noise from a linear congruential generator seeded with 777, keeping the top byte
// of each 32-bit state. Every call returns the same 3 x 600 frames, so LongDbar sums exactly the
// audio the drive reads.
std::string LongBytes() {
    std::string bytes(size_t(kTracks) * kTrackFrames * kBytesPerFrame, '\0');
    uint32_t seed = 777;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned 32-bit arithmetic wraps on overflow, and the generator depends on that wrap.
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

fs::path WriteLongImage(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "long.bin", std::ios::binary) << LongBytes();
    // The tracks start 8 seconds apart, which is 600 frames at 75 frames a second. That equals
    // kTrackFrames, so each track is one 600-frame slice of long.bin.
    std::ofstream(folder / "long.cue") << "PERFORMER \"Offset Artist\"\nTITLE \"Offset Title\"\n"
                                          "FILE \"long.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n    INDEX 01 00:08:00\n"
                                          "  TRACK 03 AUDIO\n    INDEX 01 00:16:00\n";
    return folder / "long.cue";
}

// The database's file: each track's v1 and its sector 450's offset-finding sum, worked out here.
std::string LongDbar(const AccurateRipDiscIds& ids) {
    const std::string bytes = LongBytes();
    std::vector<DbarEntry> entries;
    for (int t = 0; t < kTracks; ++t) {
        const size_t from = size_t(t) * kTrackFrames * kBytesPerFrame;
        // The flags t == 0 and t == kTracks - 1 tell PlainAccurateRip which track is the disc's
        // first and which is its last. Only v1 goes into the file.
        const auto [v1, v2] = PlainAccurateRip(
            bytes.substr(from, size_t(kTrackFrames) * kBytesPerFrame), t == 0, t == kTracks - 1);
        (void)v2;
        // Only sector 450 of the track is summed: one frame starting at byte from + 450 *
        // kBytesPerFrame, passed as an inner sector with both flags false.
        const auto [sector450, unused] = PlainAccurateRip(
            bytes.substr(from + size_t(450) * kBytesPerFrame, kBytesPerFrame), false, false);
        (void)unused;
        entries.push_back({9, v1, sector450});
    }
    // The disc's FreeDB id is hex text, so it is parsed into its number for the response.
    return DbarResponse(ids.id1, ids.id2, uint32_t(std::stoul(ids.freedb, nullptr, 16)), entries);
}

// Members initialise in declaration order, so the image is written before ids is computed from its
// table of contents. Each Tool has its own Windows directory and temp folder.
struct Tool {
    ScopedWindowsDirectory windir;
    TempFolder temp;
    fs::path cue = WriteLongImage(temp.path() / "image");
    AccurateRipDiscIds ids = ComputeDiscIds(LoadDiscImage(cue).image->toc)->accurateRip;
    std::ostringstream out, err;

    // Selects the "virtual" CDAudio driver in SYSTEM.INI before any run.
    Tool() { WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI"); }
    // Clears both streams so each run's output is checked on its own. The fetcher answers only a
    // disc whose ids text equals this Tool's ids, with the database file built by LongDbar; any
    // other disc gets "unknown". Because ids is read when the fetcher runs, changing it after
    // construction makes the inserted disc unknown.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        std::atomic<bool> cancel{false};
        return RunRipTool(args, out, err, cancel, false, [this](const std::string&) {
            return [this](const AccurateRipDiscIds& asked, const std::atomic<bool>&) {
                return asked.Text() == ids.Text() ? AccurateRipFetchResult{true, LongDbar(ids), {}}
                                                  : AccurateRipFetchResult{false, {}, "unknown"};
            };
        });
    }
};

TEST(FindOffset, FindsTheDrivesOffsetAndARipCorrectedByItIsAccurate) {
    // A negative, a small and a large offset. Each goes through an uncorrected rip that matches 0
    // of 3 tracks, a --find-offset --store run, and then a rip that matches 3 of 3.
    for (const int offset : {-1164, 6, 1776}) {
        SCOPED_TRACE(offset);
        Tool tool;
        ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(tool.cue, offset));
        // Uncorrected, the drive's reads match nothing.
        ASSERT_EQ(tool.Run({"--folder", (tool.temp.path() / "raw").string()}), 1) << tool.err.str();
        EXPECT_NE(tool.out.str().find("Accurate: 0 of 3 tracks\n"), std::string::npos)
            << tool.out.str();

        ASSERT_EQ(tool.Run({"--find-offset", "--store"}), 0) << tool.err.str() << tool.out.str();
        // Positive offsets are printed with a plus sign, as in "Read offset: +6", while the INI
        // stores plain "6".
        const std::string sign = offset > 0 ? "+" : "";
        EXPECT_NE(tool.out.str().find("Read offset: " + sign + std::to_string(offset) + "\n"),
                  std::string::npos)
            << tool.out.str();
        EXPECT_EQ(GetPrivateProfileString("Rip", "ReadOffset", "", "PLAVONA.INI"),
                  std::to_string(offset));

        ASSERT_EQ(tool.Run({"--folder", (tool.temp.path() / "fixed").string()}), 0)
            << tool.err.str() << tool.out.str();
        EXPECT_NE(tool.out.str().find("Accurate: 3 of 3 tracks\n"), std::string::npos)
            << tool.out.str();
    }
}

TEST(FindOffset, ADiscTheDatabaseDoesNotKnowFindsNone) {
    Tool tool;
    ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(tool.cue, 6));
    // Flipping the low bit of id1 makes the fetcher's comparison fail, so it answers "unknown" and
    // the tool passes that text on.
    tool.ids.id1 ^= 1;  // the database knows another disc
    EXPECT_EQ(tool.Run({"--find-offset"}), 1);
    EXPECT_NE(tool.err.str().find("no read offset can be found with this disc: unknown"),
              std::string::npos)
        << tool.err.str();
    // The "none" default can only come back if nothing was stored.
    EXPECT_EQ(GetPrivateProfileString("Rip", "ReadOffset", "none", "PLAVONA.INI"), "none");
}

// The checksum of sector 450 is the v1 sum of its 588 samples alone.
TEST(FindOffset, OffsetFindingSumIsTheV1OfOneSector) {
    // OffsetFindingSum takes a raw pointer, so the string holds exactly one frame of the noise for
    // it to read.
    const std::string bytes = LongBytes().substr(0, kBytesPerFrame);
    EXPECT_EQ(OffsetFindingSum(reinterpret_cast<const uint8_t*>(bytes.data())),
              PlainAccurateRip(bytes, false, false).first);
}

}  // namespace
