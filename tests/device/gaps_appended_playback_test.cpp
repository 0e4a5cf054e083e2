// Per-track files with the gaps appended: playing across the track boundary, the last samples of
// the first file (the next track's gap) run straight on into the first samples of the second,
// none lost, repeated or shifted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/audio/audio_transport.h"
#include "device/audio/wav_file_sink.h"
#include "device/audio_test_disc.h"
#include "device/audio_wav_reader.h"
#include "device/virtual/drive_state_file.h"
#include "device/virtual/virtual_drive.h"
#include "image_files.h"

using namespace audio_test;

namespace {

// Samples that differ one from the next and between the files.
std::string NumberedSamples(int frames, int64_t firstSample) {
    std::string bytes(size_t(frames) * kBytesPerFrame, '\0');
    for (int64_t s = 0; s < int64_t{frames} * kSamplesPerFrame; ++s) {
        PutSample(firstSample + s, reinterpret_cast<uint8_t*>(bytes.data()) + s * 4);
    }
    return bytes;
}

TEST(GapsAppendedPlayback, TheBoundaryBetweenTheFilesIsGaplessAndSampleExact) {
    ImageFolder folder;
    const std::string first = NumberedSamples(300, 0);
    const std::string second = NumberedSamples(200, 1'000'000);
    folder.Write("01.wav", ImageFolder::Wave(first));
    folder.Write("02.wav", ImageFolder::Wave(second));
    const auto cue = folder.Write("disc.cue",
                                  "FILE \"01.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                  " TRACK 02 AUDIO\n  INDEX 00 00:03:00\n"
                                  "FILE \"02.wav\" WAVE\n  INDEX 01 00:00:00\n");
    ASSERT_TRUE(DriveStateFile(folder.path() / "TRAY").Insert(cue));
    VirtualDrive drive(folder.path() / "TRAY");
    ASSERT_EQ(drive.Status(), DriveStatus::Ready) << drive.Problem();
    const std::optional<DiscToc> toc = drive.Toc();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->tracks.size(), 2u);
    ASSERT_EQ(toc->tracks[1].start, 150 + 300);

    // From inside track 1, through track 2's gap at the end of 01.wav, into 02.wav.
    const DiscFrame from = 150 + 200, to = 150 + 300 + 100;
    const int64_t samples = int64_t{to - from} * kSamplesPerFrame;
    const auto heardPath = folder.path() / "heard.wav";
    {
        auto owned = std::make_unique<WavFileSink>(heardPath.string(), 2646);
        WavFileSink* sink = owned.get();
        AudioTransport transport(std::move(owned));
        transport.Load(drive.OpenAudio());
        transport.Play(from, to);
        ASSERT_TRUE(PlayToEnd(sink->Clock(), transport));
        ASSERT_TRUE(Eventually([&] { return !sink->Clock().IsOpen(); }));
        EXPECT_FALSE(sink->WriteFailed());
    }

    const std::string expected =
        first.substr(size_t{200} * kBytesPerFrame) + second.substr(0, size_t{100} * kBytesPerFrame);
    ASSERT_EQ(expected.size(), size_t(samples) * 4);
    const std::vector<uint8_t> heard = WavSamples(heardPath);
    ASSERT_EQ(heard.size(), expected.size());
    size_t firstDifference = 0;
    while (firstDifference < heard.size() &&
           heard[firstDifference] == static_cast<uint8_t>(expected[firstDifference])) {
        ++firstDifference;
    }
    EXPECT_EQ(firstDifference, heard.size())
        << "the sound differs from the files' samples at sample " << firstDifference / 4;
}

}  // namespace
