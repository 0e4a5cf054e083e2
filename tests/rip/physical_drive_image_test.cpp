// The physical drive's reading (libcdio's table of contents and pregaps, paranoia's reads) over
// libcdio's own BIN/CUE image driver, so that it runs end to end without hardware: the same disc
// must give the same table of contents, pregaps, disc ids and rip checksums as the virtual drive.
#include <gtest/gtest.h>

#include <atomic>

#include "disc/disc_ids.h"
#include "rip/accuraterip_database.h"
#include "rip/image_rip_source.h"
#include "rip/paranoia_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<ParanoiaRipSource> OpenAsDrive(const fs::path& cue) {
    std::string error;
    std::unique_ptr<ParanoiaRipSource> source =
        ParanoiaRipSource::Open(cue.string(), 0, error, CdioDriver::BinCueImage);
    EXPECT_NE(source, nullptr) << error;
    return source;
}

// A database that knows the disc: every track's v1 sum, confidence 4.
AccurateRipFetcher KnowsTheImage() {
    return [](const AccurateRipDiscIds& ids, const std::atomic<bool>&) {
        const std::string audio = AudibleImageBytes();
        std::vector<DbarEntry> entries;
        for (int track = 1; track <= 3; ++track) {
            entries.push_back({4, ImageTrackSums(audio, track).first, 0});
        }
        return AccurateRipFetchResult{
            true,
            DbarResponse(ids.id1, ids.id2, uint32_t(std::stoul(ids.freedb, nullptr, 16)), entries),
            {}};
    };
}

RipResult Rip(RipSource& source, const fs::path& folder) {
    RipRequest request;
    request.folder = folder;
    request.replayGain = false;
    request.accurateRip = KnowsTheImage();
    std::atomic<bool> cancel{false};
    return RunRip(source, request, cancel, nullptr);
}

}  // namespace

TEST(PhysicalDriveOverImage, TableOfContentsAndPregapsAreTheVirtualDrives) {
    TempFolder temp;
    const fs::path cue = WriteAudibleImage(temp.path() / "disc");
    const DiscImage image = *LoadDiscImage(cue).image;
    ImageRipSource virtualDrive(image);
    std::unique_ptr<ParanoiaRipSource> physical = OpenAsDrive(cue);
    ASSERT_NE(physical, nullptr);

    const DiscToc& want = virtualDrive.Toc();
    const DiscToc& got = physical->Toc();
    ASSERT_EQ(got.tracks.size(), 3u);
    ASSERT_EQ(got.tracks.size(), want.tracks.size());
    EXPECT_EQ(got.firstTrack, want.firstTrack);
    EXPECT_EQ(got.lastTrack, want.lastTrack);
    EXPECT_EQ(got.leadOut, want.leadOut);
    EXPECT_EQ(got.leadOut, kLeadInFrames + kDiscFrames);
    for (size_t i = 0; i < want.tracks.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(got.tracks[i].number, want.tracks[i].number);
        EXPECT_EQ(got.tracks[i].audio, want.tracks[i].audio);
        EXPECT_EQ(got.tracks[i].start, want.tracks[i].start);
        EXPECT_EQ(got.tracks[i].length, want.tracks[i].length);
    }
    // Track 2's INDEX 00 lies 30 frames before its INDEX 01; track 1's hidden track before it.
    EXPECT_EQ(physical->PregapStarts(), virtualDrive.PregapStarts());
    ASSERT_EQ(physical->PregapStarts().size(), 3u);
    EXPECT_EQ(physical->PregapStarts()[1], got.tracks[1].start - kPregapFrames);

    const std::optional<DiscIds> wantIds = ComputeDiscIds(want);
    const std::optional<DiscIds> gotIds = ComputeDiscIds(got);
    ASSERT_TRUE(wantIds && gotIds);
    EXPECT_EQ(gotIds->accurateRip.Text(), wantIds->accurateRip.Text());
    EXPECT_EQ(gotIds->freedb, wantIds->freedb);
    EXPECT_EQ(gotIds->musicBrainz, wantIds->musicBrainz);
}

TEST(PhysicalDriveOverImage, ARipsChecksumsAndVerdictsAreTheVirtualDrives) {
    TempFolder temp;
    const fs::path cue = WriteAudibleImage(temp.path() / "disc");
    ImageRipSource virtualDrive(*LoadDiscImage(cue).image);
    std::unique_ptr<ParanoiaRipSource> physical = OpenAsDrive(cue);
    ASSERT_NE(physical, nullptr);

    const RipResult want = Rip(virtualDrive, temp.path() / "virtual");
    const RipResult got = Rip(*physical, temp.path() / "physical");
    ASSERT_EQ(want.outcome, RipOutcome::Saved) << want.message;
    ASSERT_EQ(got.outcome, RipOutcome::Saved) << got.message;
    ASSERT_EQ(got.saved.size(), want.saved.size());
    const std::string audio = AudibleImageBytes();
    for (size_t i = 0; i < want.saved.size(); ++i) {
        SCOPED_TRACE("file " + std::to_string(i));
        EXPECT_EQ(got.saved[i].track, want.saved[i].track);
        EXPECT_EQ(got.saved[i].first, want.saved[i].first);
        EXPECT_EQ(got.saved[i].count, want.saved[i].count);
        EXPECT_EQ(got.saved[i].crc32, want.saved[i].crc32);
        EXPECT_EQ(got.saved[i].accurateRipV1, want.saved[i].accurateRipV1);
        EXPECT_EQ(got.saved[i].accurateRipV2, want.saved[i].accurateRipV2);
        EXPECT_TRUE(got.saved[i].disagreed.empty());
        if (got.saved[i].track >= 1) {
            EXPECT_EQ(got.saved[i].accurateRipV1, ImageTrackSums(audio, got.saved[i].track).first);
        }
    }
    ASSERT_EQ(got.verdicts.size(), 3u);
    EXPECT_EQ(VerdictSummary(got.verdicts), "Accurate: 3 of 3 tracks");
    EXPECT_EQ(VerdictSummary(want.verdicts), "Accurate: 3 of 3 tracks");
}
