// The loudness measured on its own thread: the same figures, to the bit, as the meter fed on the
// ripping thread, whatever the order of tracks started, dropped and fed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rip/loudness/loudness_worker.h"
#include "rip/rip_fixture.h"

using namespace rip_test;

namespace {

// One step of a rip, as the engine gives it to a meter.
struct Step {
    enum { Start, Drop, Add } kind;
    size_t from = 0, bytes = 0;  // of the fixture image, for Add
};

void Expect(const TrackGain& a, const TrackGain& b) {
    ASSERT_EQ(a.loudness.has_value(), b.loudness.has_value());
    if (a.loudness) {
        EXPECT_EQ(std::memcmp(&*a.loudness, &*b.loudness, sizeof(double)), 0)
            << *a.loudness << " " << *b.loudness;
    }
    EXPECT_EQ(std::memcmp(&a.peak, &b.peak, sizeof(double)), 0) << a.peak << " " << b.peak;
}

}  // namespace

TEST(LoudnessWorker, MeasuresTheSameToTheBitAsTheMeterOnTheRippingThread) {
    const std::string image = ImageBytes();
    const auto* pcm = reinterpret_cast<const uint8_t*>(image.data());
    const size_t second = size_t(75) * kBytesPerFrame;
    // Blocks of a second and less, many more than wait at once; a track dropped (a kept file
    // that failed its check) and one of silence.
    std::vector<Step> steps = {{Step::Start}};
    for (size_t at = 0; at + second <= image.size() / 2; at += second) {
        steps.push_back({Step::Add, at, second});
    }
    steps.push_back({Step::Add, 12, 4 * 100});
    steps.push_back({Step::Start});
    steps.push_back({Step::Add, second, second});
    steps.push_back({Step::Drop});
    steps.push_back({Step::Start});
    for (size_t at = image.size() / 2; at + second <= image.size(); at += second) {
        steps.push_back({Step::Add, at, second});
    }
    steps.push_back({Step::Start});
    steps.push_back({Step::Add, image.size() - second, second});  // the silent end of the disc

    AlbumLoudness direct;
    LoudnessWorker worker;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Start:
                ASSERT_TRUE(direct.StartTrack());
                worker.StartTrack();
                break;
            case Step::Drop:
                direct.DropLastTrack();
                worker.DropLastTrack();
                break;
            case Step::Add:
                direct.Add(pcm + step.from, step.bytes);
                worker.Add(pcm + step.from, step.bytes);
                break;
        }
    }
    const AlbumLoudness* measured = worker.Measured();
    ASSERT_NE(measured, nullptr);
    ASSERT_EQ(measured->Tracks(), 3u);
    ASSERT_EQ(direct.Tracks(), 3u);
    for (size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        Expect(measured->Track(t), direct.Track(t));
    }
    Expect(measured->Album(), direct.Album());
    EXPECT_FALSE(measured->Track(2).loudness) << "the silent track";
}
