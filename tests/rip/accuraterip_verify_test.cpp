// A rip checked against the AccurateRip database: the database's file made here from the test's
// own audio, read by the rip, and the verdict lines in the log and on plavona-rip's output.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/virtual/drive_state_file.h"
#include "disc/disc_ids.h"
#include "platform/core/ini_profile.h"
#include "rip/accuraterip_database.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"
#include "rip/rip_tool.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// Loads the cue's image and derives the disc ids from its table of contents, keeping only the
// AccurateRip part. Neither result is checked, so the image must load.
AccurateRipDiscIds ImageIds(const fs::path& cue) {
    return ComputeDiscIds(LoadDiscImage(cue).image->toc)->accurateRip;
}

// Two responses: track 1 matches the first by its v1, track 2 the second by its v2 (the first
// holds a wrong sum for it), track 3 (silence, whose sums are 0) has only empty entries.
std::string TwoResponses(const AccurateRipDiscIds& ids, const std::string& audio) {
    // The freedb id is held as hex text; it is parsed base 16 into the 32-bit value the response
    // header carries.
    const uint32_t freedb = uint32_t(std::stoul(ids.freedb, nullptr, 16));
    // Each call gives the track's (v1, v2) sum pair, computed from the test's own audio.
    const auto [t1v1, t1v2] = ImageTrackSums(audio, 1);
    const auto [t2v1, t2v2] = ImageTrackSums(audio, 2);
    (void)t1v2;
    (void)t2v1;
    // Entries are (confidence, crc, frame450) per track, in track order. Track 1 matches t1v1 with
    // confidence 5. Track 2's first-response sum matches neither of its sums, so it is judged by
    // the second response, with confidence 7. Track 3's entries hold sum 0, even with confidence
    // 9, yet the expected verdict is "not in the database".
    return DbarResponse(ids.id1, ids.id2, freedb, {{5, t1v1, 0}, {3, 0xDEADBEEF, 0}, {0, 0, 0}}) +
           DbarResponse(ids.id1, ids.id2, freedb, {{0, 0, 0}, {7, t2v2, 0}, {9, 0, 0}});
}

// A damaged copy of the image: one sample of track 2 changed.
fs::path DamagedImage(const fs::path& folder) {
    const fs::path cue = WriteImage(folder);
    // Opening with both in and out keeps the existing bytes; out alone would truncate the file.
    std::fstream bin(folder / "disc.bin", std::ios::in | std::ios::out | std::ios::binary);
    // The changed byte is 7 bytes into the frame 100 frames past track 2's start. Only track 2's
    // sums change, so tracks 1 and 3 keep their verdicts.
    bin.seekp(std::streamoff(kImageTracks[1].from + 100) * kBytesPerFrame + 7);
    bin.put('\x5A');
    return cue;
}

// Rips the whole image into `out` with the given fetcher. The cancel flag is never set.
RipResult RipWith(const fs::path& cue, const fs::path& out, const AccurateRipFetcher& fetch) {
    const DiscImage image = *LoadDiscImage(cue).image;
    ImageRipSource source(image);
    RipRequest request;
    request.folder = out;
    request.accurateRip = fetch;
    std::atomic<bool> cancel{false};
    return RunRip(source, request, cancel, nullptr);
}

TEST(AccurateRipVerify, EachTrackIsJudgedAgainstEveryResponse) {
    TempFolder temp;
    const std::string audio = ImageBytes();
    struct Case {
        const char* what;
        bool damaged;
        const char* verdicts;
    };
    const Case cases[] = {
        {"the image as it is", false,
         "Track 01: accurate (confidence 5) v1\n"
         "Track 02: accurate (confidence 7) v2\n"
         "Track 03: not in the database\n"
         "Accurate: 2 of 3 tracks\n"},
        {"a damaged track", true,
         "Track 01: accurate (confidence 5) v1\n"
         "Track 02: not accurate\n"
         "Track 03: not in the database\n"
         "Accurate: 1 of 3 tracks\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own folder, so the damaged bin never touches the clean image.
        const fs::path folder = temp.path() / (c.damaged ? "damaged" : "image");
        const fs::path cue = c.damaged ? DamagedImage(folder) : WriteImage(folder);
        const AccurateRipDiscIds ids = ImageIds(cue);
        std::vector<AccurateRipDiscIds> asked;
        const RipResult result =
            RipWith(cue, folder / "music", [&](const AccurateRipDiscIds& id, const auto&) {
                asked.push_back(id);
                // The fetcher records every id it is asked for and returns the same two responses.
                // The checks below expect exactly one request per rip, carrying the image's ids.
                return AccurateRipFetchResult{true, TwoResponses(ids, audio), {}};
            });
        ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Text(), ids.Text());
        EXPECT_EQ(VerdictText(result.verdicts), c.verdicts);
        // Reports a failing track only in the damaged case. "Not in the database" does not count
        // as not accurate.
        EXPECT_EQ(AnyNotAccurate(result.verdicts), c.damaged);
        const std::string log = ReadText(result.log);
        // The log must hold the heading followed directly by the same verdict lines.
        EXPECT_NE(log.find(std::string("AccurateRip verification\n") + c.verdicts),
                  std::string::npos)
            << log;
    }
}

// Three fetches that give nothing usable: a failed fetch with its message, a file cut to 20 bytes,
// and a response for another disc's id1. In each case the rip still saves, and all three tracks
// are "not in the database".
TEST(AccurateRipVerify, ADiscTheDatabaseCannotGiveIsNotInItWithTheReason) {
    TempFolder temp;
    const fs::path cue = WriteImage(temp.path() / "image");
    const AccurateRipDiscIds ids = ImageIds(cue);
    struct Case {
        const char* what;
        AccurateRipFetchResult fetched;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown",
         {false, {}, "The AccurateRip database does not know this disc."},
         "The AccurateRip database does not know this disc.\n"},
        {"damaged file",
         {true, DbarResponse(ids.id1, ids.id2, 0, {{1, 1, 1}}).substr(0, 20), {}},
         "the database's file is cut short.\n"},
        {"another disc's response",
         {true, DbarResponse(ids.id1 + 1, ids.id2, 0, {{4, 1, 1}, {4, 2, 2}, {4, 3, 3}}), {}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RipResult result =
            RipWith(cue, temp.path() / c.what,
                    [&](const AccurateRipDiscIds&, const auto&) { return c.fetched; });
        ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
        EXPECT_EQ(VerdictText(result.verdicts),
                  "Track 01: not in the database\n"
                  "Track 02: not in the database\n"
                  "Track 03: not in the database\n"
                  "Accurate: 0 of 3 tracks\n");
        EXPECT_NE(ReadText(result.log).find(std::string("AccurateRip verification\n") + c.reason),
                  std::string::npos);
    }
}

TEST(AccurateRipDatabase, FileLayoutAndPath) {
    AccurateRipDiscIds ids;
    ids.id1 = 0x00164419;
    ids.id2 = 0x00b9f6e2;
    ids.freedb = "9e11600b";
    ids.audioTracks = 10;
    // The folders are the last three hex digits of id1 in reverse order (9, 1, 4). The track count
    // is written as three digits, 010, and the ids as 8-digit lowercase hex.
    EXPECT_EQ(AccurateRipFilePath(ids),
              "accuraterip/9/1/4/dBAR-010-00164419-00b9f6e2-9e11600b.bin");
    std::string error;
    const auto parsed = ParseAccurateRipFile(
        DbarResponse(1, 2, 3, {{200, 0x01020304, 0xA0B0C0D0}}) + DbarResponse(4, 5, 6, {{1, 7, 8}}),
        error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0].id1, 1u);
    EXPECT_EQ((*parsed)[0].freedb, 3u);
    EXPECT_EQ((*parsed)[0].tracks[0].confidence, 200);
    EXPECT_EQ((*parsed)[0].tracks[0].crc, 0x01020304u);
    EXPECT_EQ((*parsed)[0].tracks[0].frame450, 0xA0B0C0D0u);
    EXPECT_EQ((*parsed)[1].tracks[0].crc, 7u);
}

TEST(AccurateRipDatabase, RefusesAFileThatIsNotOne) {
    const std::string good = DbarResponse(1, 2, 3, {{1, 2, 3}, {4, 5, 6}});
    const struct {
        const char* what;
        // The lengths imply a 13-byte header (a track count and three 4-byte ids) and 9 bytes per
        // track entry. "A second response cut short" keeps 14 bytes, one past a header.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a header cut short", good.substr(0, 10)},
        {"entries cut short", good.substr(0, good.size() - 1)},
        {"a second response cut short", good + good.substr(0, 14)},
        {"no tracks", std::string(13, '\0')},
        {"100 tracks", std::string(1, char(100)) + std::string(12 + 900, '\1')},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseAccurateRipFile(c.bytes, error)) << c.what;
        // Every refusal must also say why through `error`.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// plavona-rip prints the verdicts after the files, and fails a damaged rip only after writing it.
TEST(AccurateRipVerify, PlavonaRipPrintsTheVerdictsAndFailsADamagedRip) {
    TempFolder temp;
    const std::string audio = ImageBytes();
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        ScopedWindowsDirectory windir;
        // Each pass gets its own Windows folder naming the virtual CD audio device, with its own
        // image inserted into the drive state file.
        WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI");
        const fs::path folder = temp.path() / (damaged ? "damaged" : "image");
        const fs::path cue = damaged ? DamagedImage(folder) : WriteImage(folder);
        ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(cue));
        const AccurateRipDiscIds ids = ImageIds(cue);
        std::string addressAsked;
        std::ostringstream out, err;
        std::atomic<bool> cancel{false};
        const int status =
            RunRipTool({"--folder", (folder / "music").string()}, out, err, cancel, false,
                       [&](const std::string& address) -> AccurateRipFetcher {
                           addressAsked = address;
                           return [&](const AccurateRipDiscIds&, const auto&) {
                               return AccurateRipFetchResult{true, TwoResponses(ids, audio), {}};
                           };
                       });
        // Status is 1 only for the damaged rip.
        EXPECT_EQ(status, damaged ? 1 : 0) << err.str();
        EXPECT_EQ(addressAsked, "http://www.accuraterip.com");
        EXPECT_NE(out.str().find(damaged ? "Track 02: not accurate\n"
                                         : "Track 02: accurate (confidence 7) v2\n"),
                  std::string::npos)
            << out.str();
        // The log exists in both passes, so the damaged rip fails only after its files are
        // written.
        EXPECT_TRUE(
            fs::exists(folder / "music" / "Image Artist" / "Image Title" / "Image Title.log"));
    }
}

TEST(AccurateRipVerify, AnEmptyAddressTurnsTheDatabaseOff) {
    ScopedWindowsDirectory windir;
    TempFolder temp;
    WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI");
    // With the AccurateRip entry empty, the factory must never be called and no "Accurate:"
    // summary printed, while the tool still exits 0.
    WritePrivateProfileString("Rip", "AccurateRip", "", "PLAVONA.INI");
    ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(WriteImage(temp.path() / "i")));
    bool made = false;
    std::ostringstream out, err;
    std::atomic<bool> cancel{false};
    EXPECT_EQ(RunRipTool({"--folder", (temp.path() / "music").string()}, out, err, cancel, false,
                         [&](const std::string&) -> AccurateRipFetcher {
                             made = true;
                             return nullptr;
                         }),
              0);
    EXPECT_FALSE(made);
    EXPECT_EQ(out.str().find("Accurate:"), std::string::npos);
}

}  // namespace
