// The log's checksums: CRC32 and AccurateRip v1/v2 per track and the AccurateRip disc ids, held
// against values worked out here, by hand or by the plainest loops.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "device/virtual/cue_sheet.h"
#include "disc/disc_ids.h"
#include "rip/image_rip_source.h"
#include "rip/rip_checksums.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"
#include "rip/rip_log.h"

using namespace rip_test;

namespace {

// CRC-32 bit by bit, as the standard defines it: reflected polynomial 0xEDB88320, all ones in and
// out.
uint32_t BitwiseCrc32(const std::string& bytes) {
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only on those shifts.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Each word is packed least significant byte first: 0x01020304 becomes 04 03 02 01.
std::string Words(std::initializer_list<uint32_t> words) {
    std::string bytes;
    for (const uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((w >> (8 * i)) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

// Splitting the string 4 + 5 checks that Add carries its state across calls; 0xCBF43926 is the
// standard CRC-32 check value, and no bytes at all give 0.
TEST(RipChecksums, Crc32OfTheStandardCheckStringInPieces) {
    const std::string check = "123456789";
    Crc32 crc;
    crc.Add(reinterpret_cast<const uint8_t*>(check.data()), 4);
    crc.Add(reinterpret_cast<const uint8_t*>(check.data()) + 4, 5);
    EXPECT_EQ(crc.Value(), 0xCBF43926u);
    EXPECT_EQ(Crc32().Value(), 0u);
}

TEST(RipChecksums, AccurateRipOfHandWorkedTracks) {
    const struct {
        const char* name;
        std::string bytes;
        uint32_t v1, v2;
    } cases[] = {
        // 1*1 + 2*2 + 3*3
        {"small samples", Words({1, 2, 3}), 14, 14},
        // 3 * 0xFFFFFFFF = 0x2'FFFFFFFD: v1 keeps FFFFFFFD, v2 adds the 2 above it.
        {"a product past 32 bits", Words({0, 0, 0xFFFFFFFFu}), 0xFFFFFFFDu, 0xFFFFFFFFu},
        // 0x80000000 * 2 = 0x1'00000000: v1 0, v2 1; plus 0x80000000 * 1 in both.
        {"low half wraps", Words({0x80000000u, 0x80000000u}), 0x80000000u, 0x80000001u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is in 4-byte sample words, and both edge flags are off, so every position
        // counts.
        AccurateRipSums sums(c.bytes.size() / 4, false, false);
        sums.Add(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(sums.V1(), c.v1);
        EXPECT_EQ(sums.V2(), c.v2);
    }
}

// With every word equal to 1, v1 is the sum of the counted positions; a first track starts at
// 2940, so the first and only case gives (2940 + 10000) * 7061 / 2 = 45684670.
TEST(RipChecksums, FirstAndLastTracksLeaveOutTheirEdges) {
    // Every sample word 1: the sum is the sum of the counted positions.
    const uint64_t samples = 10000;
    // Each 4-byte word gets its low byte set to 1, so read little-endian every sample is 1.
    const std::string ones = std::string(samples * 4, '\0');
    std::string bytes = ones;
    for (uint64_t s = 0; s < samples; ++s) {
        bytes[4 * s] = 1;
    }
    const auto sumOf = [](uint64_t from, uint64_t to) { return (from + to) * (to - from + 1) / 2; };
    const struct {
        bool first, last;
        uint64_t from, to;
    } cases[] = {
        {false, false, 1, samples},
        {true, false, 2940, samples},
        {false, true, 1, samples - 2940},
        {true, true, 2940, samples - 2940},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " last " << c.last);
        AccurateRipSums sums(samples, c.first, c.last);
        sums.Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(sums.V1(), uint32_t(sumOf(c.from, c.to)));
    }
}

TEST(RipChecksums, TheLogGivesEachTracksChecksumsOfItsAudio) {
    TempFolder temp;
    const DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
    ImageRipSource source(image);
    RipRequest request;
    request.folder = temp.path() / "music";
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, request, cancel, nullptr);
    ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    const std::string log = ReadText(result.log);
    const std::string image_bytes = ImageBytes();
    // Slices the image by frames: frame f starts at byte f * kBytesPerFrame.
    const auto frames = [&](int from, int count) {
        return image_bytes.substr(size_t(from) * kBytesPerFrame, size_t(count) * kBytesPerFrame);
    };
    const struct {
        int track, from, count;
    } tracks[] = {
        {1, kHiddenFrames, kTrack1Frames},
        {2, kHiddenFrames + kTrack1Frames, kTrack2Frames},
        {3, kHiddenFrames + kTrack1Frames + kTrack2Frames, kTrack3Frames},
    };
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.track);
        const std::string bytes = frames(t.from, t.count);
        // Track 1 counts as the first even though the hidden track lies before it; track 3 is the
        // last.
        const auto [v1, v2] = PlainAccurateRip(bytes, t.track == 1, t.track == 3);
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "  CRC32:         %08X\n  AccurateRip:   v1 %08X, v2 %08X\n",
                      BitwiseCrc32(bytes), v1, v2);
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\nin\n" << log;
    }
    // The silent last track: AccurateRip of zeros is zero, its CRC32 is not.
    EXPECT_NE(BitwiseCrc32(frames(kDiscFrames - kTrack3Frames, kTrack3Frames)), 0u);
    // The hidden track is checked only by its CRC32 line.
    char hidden[64];
    std::snprintf(hidden, sizeof hidden, "  CRC32:         %08X\n",
                  BitwiseCrc32(frames(0, kHiddenFrames)));
    EXPECT_NE(log.find(hidden), std::string::npos);
    const DiscIds ids = *ComputeDiscIds(image.toc);
    EXPECT_NE(log.find("freedb id:       " + ids.freedb), std::string::npos);
    EXPECT_NE(log.find("MusicBrainz id:  " + ids.musicBrainz), std::string::npos);
    // Offsets 40, 270, 500 (frames after the lead-in), lead-out 620.
    char arId[64];
    std::snprintf(arId, sizeof arId, "AccurateRip id:  003-%08x-%08x-%s", 40 + 270 + 500 + 620,
                  40 * 1 + 270 * 2 + 500 * 3 + 620 * 4, ids.freedb.c_str());
    EXPECT_NE(log.find(arId), std::string::npos) << arId;
    // The image source reads with no offset and, in this rip, no retries.
    EXPECT_NE(log.find("Read offset:     0 samples"), std::string::npos);
    EXPECT_NE(log.find("Retries:       none"), std::string::npos);
}

namespace {

// The test image with its silent third track made a data track, as on an enhanced CD.
DiscImage EnhancedImage(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "disc.bin", std::ios::binary) << ImageBytes();
    // Track 3 is declared MODE1/2352 at 00:06:50, that is 6 * 75 + 50 = 500 frames into the file.
    std::ofstream(folder / "disc.cue") << "FILE \"disc.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n"
                                          "    INDEX 00 00:00:00\n"
                                          "    INDEX 01 00:00:40\n"
                                          "  TRACK 02 AUDIO\n"
                                          "    INDEX 00 00:03:15\n"
                                          "    INDEX 01 00:03:45\n"
                                          "  TRACK 03 MODE1/2352\n"
                                          "    INDEX 01 00:06:50\n";
    return *LoadDiscImage(folder / "disc.cue").image;
}

}  // namespace

// The last audio track of an enhanced CD leaves out its last samples, as the last track of a
// disc does; the sheet keeps where the data track and the disc's end lie, which the ids need.
TEST(RipChecksums, AnEnhancedCdsLastAudioTrackIsTheLastTrack) {
    TempFolder temp;
    const DiscImage image = EnhancedImage(temp.path() / "image");
    ASSERT_EQ(image.toc.tracks.size(), 3u);
    // In the table of contents the data track starts kSessionGapFrames after the 500 frames the
    // sheet gives, while track 2's length stays kTrack2Frames, so the gap is not added to track 2.
    const DiscFrame dataStart = kLeadInFrames + 500 + kSessionGapFrames;
    EXPECT_EQ(image.toc.tracks[2].start, dataStart);
    EXPECT_EQ(image.toc.tracks[1].length, kTrack2Frames);
    ImageRipSource source(image);
    RipRequest request;
    request.folder = temp.path() / "music";
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, request, cancel, nullptr);
    ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    const std::string bytes =
        ImageBytes().substr(size_t(kHiddenFrames + kTrack1Frames) * kBytesPerFrame,
                            size_t(kTrack2Frames) * kBytesPerFrame);
    // Track 2 is summed as the last track, with its final samples left out.
    const auto [v1, v2] = PlainAccurateRip(bytes, false, true);
    char expected[80];
    std::snprintf(expected, sizeof expected, "AccurateRip:   v1 %08X, v2 %08X\n", v1, v2);
    EXPECT_NE(ReadText(result.log).find(expected), std::string::npos) << ReadText(result.log);
    const std::string sheet = ReadText(result.sheet);
    // The sheet records the data track's start and the lead-out (data start plus kTrack3Frames) in
    // REM lines, because the disc ids need them.
    EXPECT_NE(sheet.find("REM DATATRACK 03 " + MsfText(dataStart) + "\n"), std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find("REM LEADOUT " + MsfText(dataStart + kTrack3Frames) + "\n"),
              std::string::npos)
        << sheet;
}
