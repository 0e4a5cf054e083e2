/*
 * Checks CdromAudioSource, which turns whole-disc frame numbers into sector reads on a FakeReader
 * over the two-track table from TwoTracks. Frames before the 150-frame lead-in, at or past the
 * lead-out, or in a data track come back as silence. The fake disc's audioReads log shows which
 * sector ranges actually reached the reader. Sectors are SectorByte fills, never 0, so a zero
 * frame can only be silence written by the source.
 */
#include "device/cdrom/cdrom_audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device/cdrom/cdrom_toc.h"
#include "device/cdrom_fake_port.h"

using namespace cdrom_test;

namespace {

class CdromAudioSourceTest : public ::testing::Test {
  protected:
    // BuildDiscToc's result is dereferenced without a check. With the lead-in counted, track 1
    // covers frames 150 to 1149, track 2 covers 1150 to 1649, and the lead-out is 1650.
    std::unique_ptr<CdromAudioSource> Source(bool dataFirst) {
        return std::make_unique<CdromAudioSource>(std::make_unique<FakeReader>(disc),
                                                  *BuildDiscToc(TwoTracks(dataFirst)));
    }
    // The fill byte of each frame read: 0 for silence.
    static std::vector<int> FrameBytes(const std::vector<uint8_t>& frames) {
        // Frames are taken whole, so frames.size() must be a multiple of kBytesPerFrame. A frame
        // of mixed bytes gives -1.
        std::vector<int> bytes;
        for (size_t at = 0; at < frames.size(); at += kBytesPerFrame) {
            const bool uniform =
                std::all_of(frames.begin() + at, frames.begin() + at + kBytesPerFrame,
                            [&](uint8_t b) { return b == frames[at]; });
            bytes.push_back(uniform ? frames[at] : -1);
        }
        return bytes;
    }

    FakeDisc disc;
};

TEST_F(CdromAudioSourceTest, TheLeadInAndPastTheLeadOutReadAsSilenceWithoutAskingTheDrive) {
    auto source = Source(false);
    // Prefilled with 0xee, so zeros can only come from the source writing silence.
    std::vector<uint8_t> frames(4 * kBytesPerFrame, 0xee);
    ASSERT_TRUE(source->ReadFrames(148, 4, frames.data()));  // two lead-in frames, two of track 1
    EXPECT_EQ(FrameBytes(frames), (std::vector<int>{0, 0, SectorByte(0), SectorByte(1)}));

    std::fill(frames.begin(), frames.end(), 0xee);
    ASSERT_TRUE(source->ReadFrames(1648, 4, frames.data()));  // the last two, then past the end
    EXPECT_EQ(FrameBytes(frames), (std::vector<int>{SectorByte(1498), SectorByte(1499), 0, 0}));
    // Only the two in-disc pairs reached the drive; the lead-in and past-end frames never did.
    EXPECT_EQ(disc.audioReads, (std::vector<std::pair<int32_t, int>>{{0, 2}, {1498, 2}}));
}

TEST_F(CdromAudioSourceTest, ADataTrackReadsAsSilence) {
    auto source = Source(true);
    std::vector<uint8_t> frames(3 * kBytesPerFrame, 0xee);
    // With track 1 a data track, frames 1148 and 1149 are its sectors 998 and 999 and read as
    // zeros. Frame 1150 is sector 1000, the first of track 2.
    ASSERT_TRUE(source->ReadFrames(1148, 3, frames.data()));  // end of the data track, track 2
    EXPECT_EQ(FrameBytes(frames), (std::vector<int>{0, 0, SectorByte(1000)}));
    EXPECT_EQ(disc.audioReads, (std::vector<std::pair<int32_t, int>>{{1000, 1}}));
}

TEST_F(CdromAudioSourceTest, AReadErrorIsReported) {
    // Sector 5 is frame 155, inside the first read of 150 to 159, which fails. The read of 160 to
    // 169 never touches it.
    disc.badSectors = {5};
    auto source = Source(false);
    std::vector<uint8_t> frames(10 * kBytesPerFrame);
    EXPECT_FALSE(source->ReadFrames(150, 10, frames.data()));
    EXPECT_TRUE(source->ReadFrames(160, 10, frames.data()));
}

}  // namespace
