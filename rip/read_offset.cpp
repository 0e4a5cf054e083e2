/*
 * Reads a run of frames shifted by the drive's read offset. The wanted frames become a sample
 * range counted from the disc's first sector, which is clipped to the disc. One call to the reader
 * then fetches the whole sectors covering what is left, and the shifted samples are copied into
 * place while the rest stays zero.
 */
#include "rip/read_offset.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/cd_drive.h"

namespace {

constexpr int kBytesPerSample = kBytesPerFrame / kSamplesPerFrame;

// Rounds toward negative infinity for a positive b: FloorDiv(-1, 4) is -1, where plain division
// gives 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

RipRead ReadWithOffset(const SectorReader& read, DiscFrame first, int count, int offsetSamples,
                       DiscFrame leadOut, uint8_t* out) {
    const size_t bytes = size_t(count) * kBytesPerFrame;
    // Zeroed first, so whatever lies outside the disc, or the whole run on an early return, reads
    // as silence.
    std::memset(out, 0, bytes);
    // The samples wanted, counted from the disc's first sector.
    const int64_t fromSample = int64_t(first - kLeadInFrames) * kSamplesPerFrame + offsetSamples;
    const int64_t toSample = fromSample + int64_t(count) * kSamplesPerFrame;
    const int64_t discEnd = int64_t(leadOut - kLeadInFrames) * kSamplesPerFrame;
    const int64_t readFrom = std::max<int64_t>(fromSample, 0);
    const int64_t readTo = std::min(toSample, discEnd);
    RipRead result{true, 0};
    // The whole range lies before the disc or past its lead-out, so the call returns ok with
    // silence and nothing read.
    if (readFrom >= readTo) {
        return result;
    }
    const int64_t firstLsn = FloorDiv(readFrom, kSamplesPerFrame);
    const int64_t lastLsn = FloorDiv(readTo - 1, kSamplesPerFrame);
    const int sectors = static_cast<int>(lastLsn - firstLsn + 1);
    std::vector<uint8_t> buffer(size_t(sectors) * kBytesPerFrame);
    result = read(static_cast<int32_t>(firstLsn), sectors, buffer.data());
    const int64_t skip = readFrom - firstLsn * kSamplesPerFrame;
    // The destination starts later than `out` only when fromSample was negative, that is, when the
    // leading samples lie before the disc.
    std::memcpy(out + (readFrom - fromSample) * kBytesPerSample,
                buffer.data() + skip * kBytesPerSample,
                size_t(readTo - readFrom) * kBytesPerSample);
    return result;
}
