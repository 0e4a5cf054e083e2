// A rip of a small image with a hidden track, a pregap and a silent last track: the files, their
// audio, their tags, and the sheet laid out again by the virtual drive.
#include <gtest/gtest.h>

#include "device/virtual/image_audio_source.h"
#include "disc/disc_ids.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// The members are initialised in declaration order, and that order matters. temp makes the folder,
// cue writes the image into it, and image loads that cue. The constructor then runs a whole rip,
// so each test only inspects its result.
struct ImageRip {
    TempFolder temp;
    fs::path cue = WriteImage(temp.path() / "image");
    DiscImage image = *LoadDiscImage(cue).image;
    RipResult result;

    explicit ImageRip(RipTexts texts) {
        // Each rip gets its own source over the loaded image.
        ImageRipSource source(image);
        RipRequest request;
        request.folder = temp.path() / "music";
        request.texts = std::move(texts);
        request.program = "Plavona test";
        std::atomic<bool> cancel{false};
        // Nothing sets the cancel flag and no progress callback is given, so the rip runs to its
        // end.
        result = RunRip(source, request, cancel, nullptr);
    }
    fs::path Album() const { return temp.path() / "music" / "The Artist" / "The Title"; }
};

RipTexts KnownTexts() {
    RipTexts texts;
    texts.artist = "The Artist";
    texts.title = "The Title";
    texts.genre = "Jazz";
    texts.songs = {"First Song", "Second Song", "Quiet End"};
    // A non-ASCII value checks that extra disc comments reach the tags byte for byte (see the
    // TITLE_RU check).
    texts.discComments = {{"TITLE_RU", "Название"}};
    return texts;
}

}  // namespace

TEST(RipOfImage, WritesOneFilePerTrackAndAHiddenTrackAndNothingHalfDone) {
    ImageRip rip(KnownTexts());
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    // The expected list is four FLAC files, one cue and one log. There are no leftover ".part"
    // names, because the list is compared exactly.
    EXPECT_EQ(NamesIn(rip.Album()),
              (std::vector<std::string>{"00 Hidden Track.flac", "01 First Song.flac",
                                        "02 Second Song.flac", "03 Quiet End.flac", "The Title.cue",
                                        "The Title.log"}));
    EXPECT_EQ(rip.result.sheet, rip.Album() / "The Title.cue");
    EXPECT_EQ(rip.result.log, rip.Album() / "The Title.log");
}

TEST(RipOfImage, DecodedFilesHoldTheImageSamplesWithPregapsAtTheEndOfThePreviousTrack) {
    ImageRip rip(KnownTexts());
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    const std::string image = ImageBytes();
    const auto frames = [&](int from, int count) {
        return image.substr(size_t(from) * kBytesPerFrame, size_t(count) * kBytesPerFrame);
    };
    // Each file's frame range in the image. Track 1's file runs 230 frames from frame 40, so it
    // ends at frame 269 and takes in track 2's pregap (frames 240..269). Track 2's file then
    // starts at 40 + 230 = 270.
    const struct {
        const char* name;
        int from, count;
    } files[] = {
        {"00 Hidden Track.flac", 0, kHiddenFrames},
        {"01 First Song.flac", kHiddenFrames, kTrack1Frames},
        {"02 Second Song.flac", kHiddenFrames + kTrack1Frames, kTrack2Frames},
        {"03 Quiet End.flac", kHiddenFrames + kTrack1Frames + kTrack2Frames, kTrack3Frames},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const Decoded decoded = DecodeFlac(rip.Album() / file.name);
        EXPECT_TRUE(decoded.ok) << "undecodable, or its MD5 does not match its audio";
        EXPECT_EQ(decoded.rate, 44100u);
        EXPECT_EQ(decoded.channels, 2u);
        EXPECT_EQ(decoded.bits, 16u);
        // The length is checked on its own, so a size mismatch is reported plainly.
        EXPECT_EQ(decoded.bytes.size(), size_t(file.count) * kBytesPerFrame);
        // EXPECT_TRUE with == avoids gtest printing two long byte strings on failure.
        EXPECT_TRUE(decoded.bytes == frames(file.from, file.count));
    }
}

TEST(RipOfImage, TagsNameTheDiscTheSongAndItsIds) {
    ImageRip rip(KnownTexts());
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    // The ids are worked out from the image's table of contents, independently of the rip.
    const std::optional<DiscIds> ids = ComputeDiscIds(rip.image.toc);
    ASSERT_TRUE(ids);
    const auto tags = TagsOf(rip.Album() / "02 Second Song.flac");
    EXPECT_EQ(Tag(tags, "ARTIST"), "The Artist");
    EXPECT_EQ(Tag(tags, "ALBUMARTIST"), "The Artist");
    EXPECT_EQ(Tag(tags, "ALBUM"), "The Title");
    EXPECT_EQ(Tag(tags, "TITLE"), "Second Song");
    EXPECT_EQ(Tag(tags, "TRACKNUMBER"), "2");
    EXPECT_EQ(Tag(tags, "TRACKTOTAL"), "3");
    EXPECT_EQ(Tag(tags, "GENRE"), "Jazz");
    EXPECT_EQ(Tag(tags, "MUSICBRAINZ_DISCID"), ids->musicBrainz);
    EXPECT_EQ(Tag(tags, "DISCID"), ids->freedb);
    EXPECT_EQ(Tag(tags, "TITLE_RU"), "Название");
    const auto hidden = TagsOf(rip.Album() / "00 Hidden Track.flac");
    // The hidden track gets a fixed title and track number 0.
    EXPECT_EQ(Tag(hidden, "TITLE"), "Hidden Track");
    EXPECT_EQ(Tag(hidden, "TRACKNUMBER"), "0");
}

TEST(RipOfImage, AnUnknownDiscGetsTheFallbackNames) {
    RipTexts texts;
    // Only two names are given for three tracks, and the first is empty. Both the empty name and
    // the missing one fall back to "Track" plus a two-digit number, while "Named" is used as
    // given.
    texts.songs = {"", "Named"};
    ImageRip rip(texts);
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    const fs::path album = rip.temp.path() / "music" / "Unknown Artist" / "Unknown Title";
    EXPECT_EQ(NamesIn(album), (std::vector<std::string>{"00 Hidden Track.flac", "01 Track 01.flac",
                                                        "02 Named.flac", "03 Track 03.flac",
                                                        "Unknown Title.cue", "Unknown Title.log"}));
    const auto tags = TagsOf(album / "01 Track 01.flac");
    EXPECT_EQ(Tag(tags, "ARTIST"), "Unknown Artist");
    EXPECT_EQ(Tag(tags, "ALBUM"), "Unknown Title");
    EXPECT_EQ(Tag(tags, "TITLE"), "Track 01");
    // No genre was given, so the tag is absent and Tag returns its "(none)" marker.
    EXPECT_EQ(Tag(tags, "GENRE"), "(none)");
}

TEST(RipOfImage, TheSheetPutInTheVirtualDriveIsTheSameDisc) {
    ImageRip rip(KnownTexts());
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    // The rip's own cue sheet is loaded back as a disc image, which must give the same track
    // layout, pregaps, ids and text.
    const DiscImageResult again = LoadDiscImage(rip.result.sheet);
    ASSERT_TRUE(again.image) << again.error;
    const DiscToc& before = rip.image.toc;
    const DiscToc& after = again.image->toc;
    ASSERT_EQ(after.tracks.size(), before.tracks.size());
    for (size_t t = 0; t < before.tracks.size(); ++t) {
        EXPECT_EQ(after.tracks[t].number, before.tracks[t].number);
        EXPECT_EQ(after.tracks[t].start, before.tracks[t].start);
        EXPECT_EQ(after.tracks[t].length, before.tracks[t].length);
    }
    EXPECT_EQ(after.leadOut, before.leadOut);
    EXPECT_EQ(again.image->pregapStarts, rip.image.pregapStarts);
    EXPECT_EQ(ComputeDiscIds(after)->musicBrainz, ComputeDiscIds(before)->musicBrainz);
    EXPECT_EQ(ComputeDiscIds(after)->freedb, ComputeDiscIds(before)->freedb);
    EXPECT_EQ(after.text.discTitle, "The Title");
    EXPECT_EQ(after.text.trackTitles,
              (std::vector<std::string>{"First Song", "Second Song", "Quiet End"}));

    // The drive plays the FLAC files as it played the BIN, frame for frame, wherever it starts.
    ImageAudioSource original(rip.image), ripped(*again.image);
    // The starts include the disc's first frame and a read of the last seven frames that ends
    // exactly at the disc's end.
    const int starts[] = {kLeadInFrames, 300, 419, 420, 555, kLeadInFrames + kDiscFrames - 7};
    for (const int start : starts) {
        SCOPED_TRACE(start);
        std::vector<uint8_t> a(7 * kBytesPerFrame), b(7 * kBytesPerFrame);
        ASSERT_TRUE(original.ReadFrames(start, 7, a.data()));
        ASSERT_TRUE(ripped.ReadFrames(start, 7, b.data()));
        EXPECT_TRUE(a == b);
    }
    // One read over the whole disc crosses every boundary between the ripped files at once.
    std::vector<uint8_t> a(size_t(kDiscFrames) * kBytesPerFrame), b(a.size());
    ASSERT_TRUE(original.ReadFrames(kLeadInFrames, kDiscFrames, a.data()));
    ASSERT_TRUE(ripped.ReadFrames(kLeadInFrames, kDiscFrames, b.data()));
    EXPECT_TRUE(a == b);
}

TEST(RipOfImage, ASecondRipOfTheSameDiscGoesToAFolderOfItsOwn) {
    TempFolder temp;
    const DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
    RipRequest request;
    request.folder = temp.path() / "music";
    request.texts = KnownTexts();
    std::atomic<bool> cancel{false};
    for (int i = 0; i < 2; ++i) {
        ImageRipSource source(image);
        // The second rip uses the same request, so its artist and title folder already exists.
        ASSERT_EQ(RunRip(source, request, cancel, nullptr).outcome, RipOutcome::Saved);
    }
    EXPECT_EQ(NamesIn(temp.path() / "music" / "The Artist"),
              (std::vector<std::string>{"The Title", "The Title (2)"}));
    // The second folder holds the same six files as a first rip.
    EXPECT_EQ(NamesIn(temp.path() / "music" / "The Artist" / "The Title (2)").size(), 6u);
}
