// What the disc itself says beside its audio: the media catalogue number, a track's ISRC and its
// pre-emphasis flag, carried from the sheet a drive reads into the rip's tags, sheet and log.
#include <gtest/gtest.h>

#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// The fixture's image with the codes a pressed disc carries in its subchannel.
fs::path WriteImageWithCodes(const fs::path& folder) {
    const fs::path cue = WriteImage(folder);
    std::string sheet = ReadText(cue);
    sheet.insert(0, "CATALOG 4006381333931\n");
    const auto after = [&](const std::string& line, const std::string& add) {
        const size_t at = sheet.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        sheet.insert(at + line.size(), add);
    };
    after("  TRACK 01 AUDIO\n", "    ISRC DEA120400001\n");
    after("  TRACK 02 AUDIO\n", "    FLAGS DCP PRE\n    ISRC DEA120400002\n");
    std::ofstream(cue, std::ios::trunc) << sheet;
    return cue;
}

struct CodedRip {
    TempFolder temp;
    DiscImage image;
    RipResult result;
    explicit CodedRip(RipTexts texts) {
        const DiscImageResult loaded = LoadDiscImage(WriteImageWithCodes(temp.path() / "image"));
        EXPECT_TRUE(loaded.image) << loaded.error;
        image = *loaded.image;
        ImageRipSource source(image);
        RipRequest request;
        request.folder = temp.path() / "music";
        request.texts = std::move(texts);
        std::atomic<bool> cancel{false};
        result = RunRip(source, request, cancel, nullptr);
    }
};

}  // namespace

TEST(DiscCodes, TheSheetsCodesAndFlagsReachTheTrackList) {
    const CodedRip rip({});
    ASSERT_EQ(rip.image.toc.tracks.size(), 3u);
    EXPECT_EQ(rip.image.toc.codes.catalog, "4006381333931");
    EXPECT_EQ(rip.image.toc.codes.isrcs,
              (std::vector<std::string>{"DEA120400001", "DEA120400002"}));
    EXPECT_EQ(rip.image.toc.codes.preEmphasised, std::vector<int>{2});
}

TEST(DiscCodes, TheRipTagsItsFilesAndWritesThemIntoItsSheetAndLog) {
    RipTexts texts;
    texts.isrcs = {"GBAAA0000001", "GBAAA0000002", "GBAAA0000003"};  // as a lookup found them
    texts.catalog = "0000000000000";
    const CodedRip rip(texts);
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    const fs::path album = rip.result.plan.albumFolder;
    // The disc's own code is what was pressed on it; the lookup's fills in where it has none.
    EXPECT_EQ(Tag(TagsOf(album / "01 Track 01.flac"), "ISRC"), "DEA120400001");
    EXPECT_EQ(Tag(TagsOf(album / "02 Track 02.flac"), "ISRC"), "DEA120400002");
    EXPECT_EQ(Tag(TagsOf(album / "03 Track 03.flac"), "ISRC"), "GBAAA0000003");
    EXPECT_EQ(Tag(TagsOf(album / "00 Hidden Track.flac"), "ISRC"), "(none)");

    const std::string sheet = ReadText(rip.result.sheet);
    EXPECT_NE(sheet.find("CATALOG 4006381333931\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("  TRACK 02 AUDIO\n    TITLE \"Track 02\"\n    PERFORMER \"Unknown "
                         "Artist\"\n    FLAGS PRE\n    ISRC DEA120400002\n"),
              std::string::npos)
        << sheet;
    EXPECT_EQ(sheet.find("FLAGS PRE"), sheet.rfind("FLAGS PRE")) << "one track only";
    // Read again by the drive, the rip's sheet is the same disc with the same codes.
    const DiscImageResult again = LoadDiscImage(rip.result.sheet);
    ASSERT_TRUE(again.image) << again.error;
    EXPECT_EQ(again.image->toc.codes.catalog, "4006381333931");
    EXPECT_EQ(again.image->toc.codes.preEmphasised, std::vector<int>{2});
    EXPECT_EQ(again.image->toc.codes.isrcs.at(2), "GBAAA0000003");

    const std::string log = ReadText(rip.result.log);
    const size_t track2 = log.find("Track 02\n");
    const size_t track3 = log.find("Track 03\n");
    const size_t emphasis = log.find("Pre-emphasis:  yes");
    ASSERT_NE(emphasis, std::string::npos) << log;
    EXPECT_TRUE(track2 < emphasis && emphasis < track3) << log;
    EXPECT_EQ(emphasis, log.rfind("Pre-emphasis:")) << log;
    // Saved as read: the samples are the image's, not de-emphasised.
    const std::string image = ImageBytes();
    EXPECT_TRUE(DecodeFlac(album / "02 Track 02.flac").bytes ==
                image.substr(size_t(kHiddenFrames + kTrack1Frames) * kBytesPerFrame,
                             size_t(kTrack2Frames) * kBytesPerFrame));
}

TEST(DiscCodes, CodesOfTheWrongShapeStayOutOfTheSheet) {
    RipTexts texts;
    texts.isrcs = {"TOO-SHORT", "", "lower0000001"};
    texts.catalog = "12345";
    TempFolder temp;
    const DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
    ImageRipSource source(image);
    RipRequest request;
    request.folder = temp.path() / "music";
    request.texts = texts;
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, request, cancel, nullptr);
    ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    const std::string sheet = ReadText(result.sheet);
    EXPECT_EQ(sheet.find("ISRC"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("CATALOG"), std::string::npos) << sheet;
}
