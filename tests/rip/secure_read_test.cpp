// Secure reading: sectors of the virtual drive made unreliable are read until two reads agree;
// sectors that read wrongly every time are named in the log, and their track is not accurate
// whatever the database knows.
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

// Sectors 100..104 from the disc's start: frames 250..254, within track 1's file.
constexpr UnreliableSectors kSome{100, 104, false};
// Covers the same sectors as kSome; its true last field makes those sectors read wrongly on every
// try.
constexpr UnreliableSectors kAlways{100, 104, true};

// What one run of the ripping tool leaves behind: its exit status, both streams, the album's log
// and track 1's decoded audio.
struct Rip {
    int status = 0;
    std::string out, err, log;
    std::string track1;  // the decoded audio of track 1's file
};

// Each call gets its own scoped Windows directory and settings: the virtual drive, Retries=5, and
// the image inserted with the given unreliable sectors. The tool is given a fetcher factory whose
// fetchers answer "Not known." for every disc, so no track can be accurate by the database.
Rip RipWith(UnreliableSectors unreliable, const fs::path& folder) {
    ScopedWindowsDirectory windir;
    WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI");
    WritePrivateProfileString("Rip", "Retries", "5", "PLAVONA.INI");
    EXPECT_TRUE(DriveStateFile(DefaultDriveStateFile())
                    .Insert(WriteImage(folder / "image"), 0, unreliable));
    std::ostringstream out, err;
    std::atomic<bool> cancel{false};
    Rip rip;
    // The factory ignores its string argument and returns the same refusing fetcher every time.
    rip.status = RunRipTool({"--folder", (folder / "music").string()}, out, err, cancel, false,
                            [](const std::string&) -> AccurateRipFetcher {
                                return [](const AccurateRipDiscIds&, const std::atomic<bool>&) {
                                    return AccurateRipFetchResult{false, {}, "Not known."};
                                };
                            });
    rip.out = out.str();
    rip.err = err.str();
    const fs::path album = folder / "music" / "Image Artist" / "Image Title";
    rip.log = ReadText(album / "Image Title.log");
    rip.track1 = DecodeFlac(album / "01 Track 01.flac").bytes;
    return rip;
}

TEST(SecureRead, UnreliableSectorsAreReadUntilTwoReadsAgree) {
    TempFolder temp;
    const Rip rip = RipWith(kSome, temp.path());
    EXPECT_EQ(rip.status, 0) << rip.err << rip.out;
    // The decoded track 1 must equal the image's exact bytes for that track, so the agreeing reads
    // returned the true data, not merely two equal wrong reads.
    EXPECT_EQ(rip.track1, ImageBytes().substr(size_t(kImageTracks[0].from) * kBytesPerFrame,
                                              size_t(kImageTracks[0].count) * kBytesPerFrame));
    EXPECT_EQ(rip.log.find("Never read the same"), std::string::npos) << rip.log;
    // With an unreliable but readable range, track 1's verdict still comes only from the database,
    // which knows nothing.
    EXPECT_NE(rip.out.find("Track 01: not in the database\n"), std::string::npos) << rip.out;
}

TEST(SecureRead, SectorsThatNeverAgreeAreNamedAndTheirTrackIsNotAccurate) {
    TempFolder temp;
    const Rip rip = RipWith(kAlways, temp.path());
    EXPECT_EQ(rip.status, 1);
    // Sector 100 from the disc's start is frame 250; 250 / 75 is 3 seconds with 25 frames left
    // over, which gives 00:03:25. The five sectors are listed one after another.
    EXPECT_NE(rip.log.find("  Never read the same twice: 00:03:25 00:03:26 00:03:27 00:03:28 "
                           "00:03:29\n"),
              std::string::npos)
        << rip.log;
    // Track 1 is "not accurate" even though the database does not know the disc; track 2, read
    // normally, is only "not in the database".
    EXPECT_NE(rip.out.find("Track 01: not accurate\n"
                           "Track 02: not in the database\n"),
              std::string::npos)
        << rip.out;
    // Standard error names the file of the affected track.
    EXPECT_NE(rip.err.find("01 Track 01.flac: some sectors never read the same twice"),
              std::string::npos)
        << rip.err;
}

}  // namespace
