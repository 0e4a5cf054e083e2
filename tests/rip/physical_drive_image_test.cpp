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

// Returns null when the image cannot be opened; the EXPECT records the error text as a failure
// without stopping the test, so each caller still asserts on the pointer before using it.
std::unique_ptr<ParanoiaRipSource> OpenAsDrive(const fs::path& cue) {
    std::string error;
    std::unique_ptr<ParanoiaRipSource> source =
        ParanoiaRipSource::Open(cue.string(), 0, error, CdioDriver::BinCueImage);
    EXPECT_NE(source, nullptr) << error;
    return source;
}

// A database that knows the disc: every track's v1 sum, confidence 4.
AccurateRipFetcher KnowsTheImage() {
    // The fetcher ignores the cancel flag and answers whatever ids it is asked for, so the
    // response always matches the disc ids the rip itself computed; the freedb text is parsed as
    // hexadecimal into the number DbarResponse takes.
    return [](const AccurateRipDiscIds& ids, const std::atomic<bool>&) {
        const std::string audio = AudibleImageBytes();
        std::vector<DbarEntry> entries;
        for (int track = 1; track <= 3; ++track) {
            // One entry per audio track, 1 to 3, in order, with the first member of ImageTrackSums
            // taken as that track's v1 sum.
            entries.push_back({4, ImageTrackSums(audio, track).first, 0});
        }
        return AccurateRipFetchResult{
            true,
            DbarResponse(ids.id1, ids.id2, uint32_t(std::stoul(ids.freedb, nullptr, 16)), entries),
            {}};
    };
}

// ReplayGain is off and the cancel flag is never set, so two rips made through this helper differ
// only in the source they read.
RipResult Rip(RipSource& source, const fs::path& folder) {
    RipRequest request;
    request.folder = folder;
    request.replayGain = false;
    request.accurateRip = KnowsTheImage();
    std::atomic<bool> cancel{false};
    return RunRip(source, request, cancel, nullptr);
}

}  // namespace

// Both sources come from the same cue file, so any difference in the table of contents comes from
// the reading path alone: libcdio's image driver against the virtual drive's own parser.
TEST(PhysicalDriveOverImage, TableOfContentsAndPregapsAreTheVirtualDrives) {
    TempFolder temp;
    const fs::path cue = WriteAudibleImage(temp.path() / "disc");
    const DiscImage image = *LoadDiscImage(cue).image;
    ImageRipSource virtualDrive(image);
    std::unique_ptr<ParanoiaRipSource> physical = OpenAsDrive(cue);
    ASSERT_NE(physical, nullptr);

    const DiscToc& want = virtualDrive.Toc();
    const DiscToc& got = physical->Toc();
    // Sizes are asserted before the loop, which indexes both tables by the same i.
    ASSERT_EQ(got.tracks.size(), 3u);
    ASSERT_EQ(got.tracks.size(), want.tracks.size());
    EXPECT_EQ(got.firstTrack, want.firstTrack);
    EXPECT_EQ(got.lastTrack, want.lastTrack);
    EXPECT_EQ(got.leadOut, want.leadOut);
    // The lead-out is counted from the start of the lead-in, so it lies kLeadInFrames past the
    // disc's last audio frame.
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
    // Track 2's pregap start is its INDEX 01 start less kPregapFrames, the 30 frames the comment
    // above names.
    EXPECT_EQ(physical->PregapStarts()[1], got.tracks[1].start - kPregapFrames);

    // The ids are compared as well as the tables, since they are what the database lookups and the
    // log actually use.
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

    // Each rip gets its own folder so that the two sets of files cannot overwrite each other.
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
        // No disagreement may be recorded on any file for the physical read.
        EXPECT_TRUE(got.saved[i].disagreed.empty());
        // Saved files numbered below 1 are the hidden track, which KnowsTheImage gives no sum to,
        // so only tracks 1 to 3 are checked against the image.
        if (got.saved[i].track >= 1) {
            EXPECT_EQ(got.saved[i].accurateRipV1, ImageTrackSums(audio, got.saved[i].track).first);
        }
    }
    ASSERT_EQ(got.verdicts.size(), 3u);
    // Three verdicts and "3 of 3", because the fetcher answered every audio track with its correct
    // v1 sum.
    EXPECT_EQ(VerdictSummary(got.verdicts), "Accurate: 3 of 3 tracks");
    EXPECT_EQ(VerdictSummary(want.verdicts), "Accurate: 3 of 3 tracks");
}

// The disc's ISRCs and catalogue number, read from the drive's subchannel (libcdio answers them
// from an image's ISRC and CATALOG lines), go into the tags and the rip's sheet.
TEST(PhysicalDriveOverImage, TheSubchannelsIsrcsAndCatalogueNumberTagTheFilesAndTheSheet) {
    TempFolder temp;
    const fs::path cue = WriteAudibleImage(temp.path() / "disc");
    std::string sheet = ReadText(cue);
    // CATALOG goes before the FILE line, where a sheet's disc-wide commands sit.
    sheet.insert(0, "CATALOG 5099749534728\n");
    // Inserting an ISRC line just before an INDEX line puts it inside that track's block: 00:00:00
    // opens track 1 and 00:06:50 is track 3's INDEX 01, so track 2 is left without one.
    sheet.insert(sheet.find("    INDEX 00 00:00:00"), "    ISRC GBAYE0000351\n");
    sheet.insert(sheet.find("    INDEX 01 00:06:50"), "    ISRC USRC17607839\n");
    // The edited sheet replaces the file before libcdio opens it.
    std::ofstream(cue, std::ios::trunc) << sheet;
    std::unique_ptr<ParanoiaRipSource> physical = OpenAsDrive(cue);
    ASSERT_NE(physical, nullptr);
    EXPECT_EQ(physical->Toc().codes.catalog, "5099749534728");

    const RipResult rip = Rip(*physical, temp.path() / "out");
    ASSERT_EQ(rip.outcome, RipOutcome::Saved) << rip.message;
    const fs::path album = rip.plan.albumFolder;
    EXPECT_EQ(Tag(TagsOf(album / "01 Track 01.flac"), "ISRC"), "GBAYE0000351");
    // Track 2 must carry no ISRC, which Tag reports as "(none)".
    EXPECT_EQ(Tag(TagsOf(album / "02 Track 02.flac"), "ISRC"), "(none)");
    EXPECT_EQ(Tag(TagsOf(album / "03 Track 03.flac"), "ISRC"), "USRC17607839");
    const std::string written = ReadText(rip.sheet);
    EXPECT_NE(written.find("CATALOG 5099749534728\n"), std::string::npos) << written;
    // Each under its own track.
    const size_t track1 = written.find("TRACK 01"), track2 = written.find("TRACK 02"),
                 track3 = written.find("TRACK 03");
    const size_t isrc1 = written.find("    ISRC GBAYE0000351\n"),
                 isrc3 = written.find("    ISRC USRC17607839\n");
    // find gives npos when a line is missing, and npos is larger than any position, so a missing
    // track 1 ISRC fails the second comparison.
    EXPECT_TRUE(track1 < isrc1 && isrc1 < track2) << written;
    // The explicit npos check is needed because track3 < npos would hold even with the line
    // missing.
    EXPECT_TRUE(track3 < isrc3 && isrc3 != std::string::npos) << written;
    // The first ISRC after TRACK 02 must be track 3's, so nothing lies in track 2's block.
    EXPECT_EQ(written.find("ISRC", track2), written.find("ISRC USRC")) << "track 2 has none";
}
