// A physical drive's read offset, applied to what the drive reads: the frames come from the
// samples `offset` later, silence where the drive cannot read (before the disc, past its end).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/cd_drive.h"
#include "rip/read_offset.h"

namespace {

constexpr int kSectors = 20;
constexpr DiscFrame kLeadOut = kLeadInFrames + kSectors;

// A disc whose sample n (from the first sector on) is the word n + 1.
uint32_t SampleAt(int64_t n) {
    return static_cast<uint32_t>(n + 1);
}

RipRead FakeDrive(int32_t lsn, int count, uint8_t* out) {
    EXPECT_GE(lsn, 0);
    EXPECT_LE(lsn + count, kSectors);
    for (int64_t s = 0; s < int64_t(count) * kSamplesPerFrame; ++s) {
        const uint32_t word = SampleAt(int64_t(lsn) * kSamplesPerFrame + s);
        std::memcpy(out + s * 4, &word, 4);
    }
    return {true, 1};
}

}  // namespace

TEST(ReadOffset, ShiftsTheSamplesAndReadsSilenceOutsideTheDisc) {
    const struct {
        int offset;
        DiscFrame first;
        int count;
    } cases[] = {
        {0, kLeadInFrames, 3},    {6, kLeadInFrames + 2, 4}, {-6, kLeadInFrames + 2, 4},
        {-700, kLeadInFrames, 2}, {700, kLeadOut - 2, 2},    {588, kLeadInFrames + 5, 1},
        {-1, kLeadInFrames, 1},   {1, kLeadOut - 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " first " << c.first);
        std::vector<uint8_t> out(size_t(c.count) * kBytesPerFrame, 0xAA);
        const RipRead read =
            ReadWithOffset(FakeDrive, c.first, c.count, c.offset, kLeadOut, out.data());
        EXPECT_TRUE(read.ok);
        for (int s = 0; s < c.count * kSamplesPerFrame; ++s) {
            const int64_t n = int64_t(c.first - kLeadInFrames) * kSamplesPerFrame + c.offset + s;
            const bool onDisc = n >= 0 && n < int64_t(kSectors) * kSamplesPerFrame;
            uint32_t word;
            std::memcpy(&word, out.data() + s * 4, 4);
            ASSERT_EQ(word, onDisc ? SampleAt(n) : 0u) << "sample " << s;
        }
    }
}
