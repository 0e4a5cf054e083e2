// Disc images: where each track lies on the disc, and which images are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "device/virtual/disc_image.h"
#include "device/virtual/image_audio_source.h"
#include "disc/disc_time.h"
#include "image_files.h"

namespace {

class DiscImageLayout : public ::testing::Test {
  protected:
    // On failure the expectation records the error and a default DiscImage is returned, so the
    // test goes on and fails on its own checks rather than stopping.
    DiscImage Load(const std::string& sheet) {
        const DiscImageResult result = LoadDiscImage(folder.Write("disc.cue", sheet));
        EXPECT_TRUE(result.image) << result.error;
        return result.image.value_or(DiscImage{});
    }
    std::string Refusal(const std::string& sheet) {
        const DiscImageResult result = LoadDiscImage(folder.Write("disc.cue", sheet));
        EXPECT_FALSE(result.image);
        return result.error;
    }
    // Reads count frames from disc frame first and returns each frame's mark; ImageFolder::Frames
    // numbers frames from the mark it is given, and silence reads as mark 0.
    std::vector<uint16_t> Marks(const DiscImage& image, DiscFrame first, int count) {
        ImageAudioSource source(image);
        std::vector<uint8_t> audio(size_t(count) * kBytesPerFrame);
        EXPECT_TRUE(source.ReadFrames(first, count, audio.data()));
        std::vector<uint16_t> marks;
        for (int f = 0; f < count; ++f) {
            marks.push_back(FrameMark(audio.data() + size_t(f) * kBytesPerFrame));
        }
        return marks;
    }
    ImageFolder folder;
};

TEST_F(DiscImageLayout, OneBinStartsAfterTheLeadInAndEndsAtItsLastWholeFrame) {
    folder.Write("a.bin", ImageFolder::Frames(1000, 1, 100));
    const DiscImage image = Load(
        "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
        " TRACK 02 AUDIO\n  INDEX 00 00:04:00\n  INDEX 01 00:05:00\n");
    // Track 2's INDEX 01 at 5 s is frame 375 of a.bin, so track 1 holds 375 frames and track 2
    // starts at 150 + 375 = 525 with the other 625 whole frames; the 100 extra bytes are dropped,
    // putting the lead-out at 150 + 1000 = 1150.
    ASSERT_EQ(image.toc.tracks.size(), 2u);
    EXPECT_EQ(image.toc.tracks[0].start, 150);
    EXPECT_EQ(image.toc.tracks[0].length, 375);  // holds track 2's INDEX 00 pregap
    EXPECT_EQ(image.toc.tracks[1].start, 525);
    EXPECT_EQ(image.toc.tracks[1].length, 625);
    EXPECT_EQ(image.toc.leadOut, 1150);
    EXPECT_EQ(image.toc.firstTrack, 1);
    EXPECT_EQ(image.toc.lastTrack, 2);
    EXPECT_EQ(Marks(image, 150, 2), (std::vector<uint16_t>{1, 2}));
    // Frame 524 is file frame 374 (mark 375), the last of track 1, and 525 is file frame 375,
    // track 2's INDEX 01.
    EXPECT_EQ(Marks(image, 524, 2), (std::vector<uint16_t>{375, 376}));
}

TEST_F(DiscImageLayout, PerTrackWaveFilesRunOnInSheetOrder) {
    folder.Write("01.wav", ImageFolder::Wave(ImageFolder::Frames(300, 1)));
    folder.Write("02.wav", ImageFolder::Wave(ImageFolder::Frames(200, 1001, 7)));
    const DiscImage image = Load(
        "FILE \"01.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
        "FILE \"02.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:01:00\n");
    // 02.wav's INDEX 01 is 75 frames in, so track 1 holds 300 + 75 = 375 and track 2 the remaining
    // 125, ending at 650.
    ASSERT_EQ(image.toc.tracks.size(), 2u);
    EXPECT_EQ(image.toc.tracks[0].length, 375);
    EXPECT_EQ(image.toc.tracks[1].start, 525);
    EXPECT_EQ(image.toc.leadOut, 650);
    // Disc frame 449 is the last of 01.wav and 450 the first of 02.wav, whose marks start at 1001;
    // frame 525 is 02.wav's frame 75, mark 1076.
    EXPECT_EQ(Marks(image, 449, 2), (std::vector<uint16_t>{300, 1001}));
    EXPECT_EQ(Marks(image, 525, 1), (std::vector<uint16_t>{1076}));
}

TEST_F(DiscImageLayout, PregapAndPostgapAreSilenceInNoFile) {
    folder.Write("a.bin", ImageFolder::Frames(200, 1));
    const DiscImage image = Load(
        "FILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n  POSTGAP 00:00:10\n"
        " TRACK 02 AUDIO\n  PREGAP 00:00:20\n  INDEX 01 00:01:00\n");
    // Track 1 holds its 75 file frames, its 10-frame POSTGAP and track 2's 20-frame PREGAP; the
    // 125 remaining file frames plus the 30 gap frames end the disc at 150 + 230.
    EXPECT_EQ(image.toc.tracks[0].length, 75 + 10 + 20);
    EXPECT_EQ(image.toc.tracks[1].start, 150 + 105);
    EXPECT_EQ(image.toc.leadOut, 150 + 230);
    // Frame 224 is track 1's last file frame (mark 75) and 225 on is POSTGAP silence; 254 is the
    // last PREGAP frame and 255 is file frame 75, mark 76.
    EXPECT_EQ(Marks(image, 224, 3), (std::vector<uint16_t>{75, 0, 0}));
    EXPECT_EQ(Marks(image, 254, 2), (std::vector<uint16_t>{0, 76}));
}

TEST_F(DiscImageLayout, WindowsPathsFallBackToTheNameBesideTheSheet) {
    folder.Write("sub/a.bin", ImageFolder::Frames(100, 1));
    folder.Write("b.bin", ImageFolder::Frames(100, 1));
    const DiscImage image = Load(
        "FILE \"sub\\a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
        "FILE \"D:\\Music\\Rips\\b.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n");
    // sub\a.bin is found as sub/a.bin under the sheet's folder and the D: path falls back to b.bin
    // beside the sheet; two 100-frame files end at 150 + 200 = 350.
    EXPECT_EQ(image.toc.leadOut, 350);
    ASSERT_EQ(image.audioFiles.size(), 2u);
    EXPECT_EQ(image.audioFiles[0], folder.path() / "sub/a.bin");
    EXPECT_EQ(image.audioFiles[1], folder.path() / "b.bin");
}

TEST_F(DiscImageLayout, DataTracksReadAsSilenceAndKeepTheirPlace) {
    folder.Write("a.bin", ImageFolder::Frames(300, 1));
    const DiscImage image = Load(
        "FILE \"a.bin\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"
        " TRACK 02 AUDIO\n  INDEX 01 00:02:00\n");
    EXPECT_FALSE(image.toc.tracks[0].audio);
    EXPECT_TRUE(image.toc.tracks[1].audio);
    // Track 2's INDEX 01 at 2 s is frame 150 of a.bin, so it starts at 300; the data track's last
    // frame, 299, reads as silence while 300 gives file frame 150's mark, 151.
    EXPECT_EQ(image.toc.tracks[1].start, 300);
    EXPECT_EQ(Marks(image, 299, 2), (std::vector<uint16_t>{0, 151}));
}

TEST_F(DiscImageLayout, KeepsTheCdText) {
    folder.Write("a.bin", ImageFolder::Frames(200, 1));
    const DiscImage image = Load(
        "PERFORMER \"Artist\"\nTITLE \"Album\"\nFILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n"
        "  TITLE \"One\"\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  PERFORMER \"Guest\"\n"
        "  INDEX 01 00:01:00\n");
    EXPECT_EQ(image.toc.text.discPerformer, "Artist");
    EXPECT_EQ(image.toc.text.discTitle, "Album");
    // One entry per track, left empty where the sheet gives that track no TITLE or PERFORMER.
    EXPECT_EQ(image.toc.text.trackTitles, (std::vector<std::string>{"One", ""}));
    EXPECT_EQ(image.toc.text.trackPerformers, (std::vector<std::string>{"", "Guest"}));
}

TEST_F(DiscImageLayout, ReadsOutsideTheDiscAsSilence) {
    folder.Write("a.bin", ImageFolder::Frames(10, 1));
    const DiscImage image = Load("FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    // Frame 0 lies in the lead-in; the 10 frames fill 150..159, so a read from 159 gives mark 10
    // and then silence from the lead-out at 160, with ReadFrames still returning true.
    EXPECT_EQ(Marks(image, 0, 1), (std::vector<uint16_t>{0}));
    EXPECT_EQ(Marks(image, 159, 3), (std::vector<uint16_t>{10, 0, 0}));
}

TEST_F(DiscImageLayout, RefusesImagesADriveCannotPlay) {
    folder.Write("short.bin", ImageFolder::Frames(100, 1));
    folder.Write("mono.wav", ImageFolder::Wave(ImageFolder::Frames(10, 1), 1));
    folder.Write("fast.wav", ImageFolder::Wave(ImageFolder::Frames(10, 1), 2, 48000));
    folder.Write("noriff.wav", ImageFolder::Frames(10, 1));
    folder.Write("empty.bin", "");
    struct Case {
        std::string sheet;
        const char* reason;
    };
    // short.bin holds 100 frames, so INDEX 01 at 00:01:25 (frame 100) is at its end, and an empty
    // file has no frame 0; an empty reason marks the one case that must load.
    const Case cases[] = {
        {"FILE \"gone.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "missing"},
        {"FILE \"mono.wav\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "16-bit stereo"},
        {"FILE \"fast.wav\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "44.1 kHz"},
        {"FILE \"noriff.wav\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "not a WAVE file"},
        {"FILE \"short.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n TRACK 02 AUDIO\n"
         " INDEX 01 00:01:25\n",
         "at or past the end"},
        {"FILE \"empty.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "at or past the end"},
        {"FILE \"short.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", ""},  // accepted
    };
    for (const Case& c : cases) {
        const DiscImageResult result = LoadDiscImage(folder.Write("disc.cue", c.sheet));
        if (*c.reason == '\0') {
            EXPECT_TRUE(result.image) << result.error;
            continue;
        }
        EXPECT_FALSE(result.image) << c.sheet;
        EXPECT_NE(result.error.find(c.reason), std::string::npos)
            << "wanted \"" << c.reason << "\", got \"" << result.error << "\"";
    }
    // A sheet that does not exist is refused as well.
    EXPECT_FALSE(LoadDiscImage(folder.path() / "nosuch.cue").image);
}

TEST_F(DiscImageLayout, RefusesADiscEndingPastTheLastAddress) {
    // 100 minutes is 450000 frames, which with the 150-frame lead-in ends past the last address
    // the error names.
    const auto bin = folder.Write("huge.bin", "");
    // 100 minutes of frames, as a sparse file.
    ASSERT_EQ(::truncate(bin.c_str(), off_t{100} * 60 * 75 * kBytesPerFrame), 0);
    EXPECT_NE(
        Refusal("FILE huge.bin BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n").find("99:59:74"),
        std::string::npos);
}

}  // namespace
