// Disc images whose audio files are FLAC: the sheet's FILE lines say WAVE (as rippers write) or
// FLAC; the drive counts their frames, reads them sample-exact wherever a read starts, and
// refuses files that are not a CD's audio with a reason.
#include <FLAC/stream_encoder.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "device/image_files.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/image_audio_source.h"

namespace {

// Encodes little-endian 16-bit samples (`bytes`) as FLAC with libFLAC's own encoder.
std::string EncodeFlac(const ImageFolder& folder, const std::string& name, const std::string& bytes,
                       unsigned rate = 44100, unsigned blockSize = 0) {
    const std::filesystem::path path = folder.path() / name;
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, rate);
    FLAC__stream_encoder_set_compression_level(encoder, 5);
    if (blockSize != 0) {
        FLAC__stream_encoder_set_blocksize(encoder, blockSize);
    }
    EXPECT_EQ(FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr),
              FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    std::vector<FLAC__int32> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    }
    EXPECT_TRUE(FLAC__stream_encoder_process_interleaved(
        encoder, samples.data(), static_cast<unsigned>(samples.size() / 2)));
    EXPECT_TRUE(FLAC__stream_encoder_finish(encoder));
    FLAC__stream_encoder_delete(encoder);
    return path.string();
}

}  // namespace

TEST(FlacImage, PerTrackFilesWithTheGapAppendedPlaySampleExact) {
    ImageFolder folder;
    // Track 1: frames marked 0..99 (its last 10 are track 2's pregap); track 2: 1000..1149 plus
    // half a frame, which the drive drops as it drops a BIN's partial last frame.
    const std::string one = ImageFolder::Frames(100, 0);
    const std::string two = ImageFolder::Frames(150, 1000, kBytesPerFrame / 2);
    EncodeFlac(folder, "01.flac", one, 44100, 1152);
    EncodeFlac(folder, "02.flac", two, 44100, 4608);
    const auto cue = folder.Write("disc.cue",
                                  "FILE \"01.flac\" WAVE\n"
                                  "  TRACK 01 AUDIO\n"
                                  "    INDEX 01 00:00:00\n"
                                  "  TRACK 02 AUDIO\n"
                                  "    INDEX 00 00:01:15\n"
                                  "FILE \"02.flac\" FLAC\n"
                                  "    INDEX 01 00:00:00\n");
    const DiscImageResult loaded = LoadDiscImage(cue);
    ASSERT_TRUE(loaded.image) << loaded.error;
    const DiscImage& image = *loaded.image;
    ASSERT_EQ(image.toc.tracks.size(), 2u);
    EXPECT_EQ(image.toc.tracks[0].start, 150);
    EXPECT_EQ(image.toc.tracks[0].length, 100);
    EXPECT_EQ(image.toc.tracks[1].start, 250);
    EXPECT_EQ(image.toc.tracks[1].length, 150);
    EXPECT_EQ(image.pregapStarts, (std::vector<DiscFrame>{150, 240}));

    ImageAudioSource source(image);
    const auto markAt = [](DiscFrame frame) {
        return static_cast<uint16_t>(frame < 250 ? frame - 150 : 1000 + frame - 250);
    };
    // Forwards, backwards, across the files and across FLAC blocks, and on from a read's end.
    const struct {
        DiscFrame first;
        int count;
    } reads[] = {{150, 5}, {155, 30}, {240, 20}, {160, 3}, {395, 5}, {300, 1}, {150, 250}};
    for (const auto& read : reads) {
        SCOPED_TRACE(testing::Message() << read.first << "+" << read.count);
        std::vector<uint8_t> out(size_t(read.count) * kBytesPerFrame);
        ASSERT_TRUE(source.ReadFrames(read.first, read.count, out.data()));
        for (int f = 0; f < read.count; ++f) {
            const uint8_t* frame = out.data() + size_t(f) * kBytesPerFrame;
            ASSERT_EQ(FrameMark(frame), markAt(read.first + f)) << "frame " << f;
            ASSERT_EQ(FrameMark(frame + kBytesPerFrame - 2), markAt(read.first + f));
        }
    }
}

TEST(FlacImage, RefusesFilesThatAreNotACdsAudio) {
    ImageFolder folder;
    EncodeFlac(folder, "48k.flac", ImageFolder::Frames(10, 0), 48000);
    folder.Write("fake.flac", ImageFolder::Frames(10, 0));
    folder.Write("half.flac", "fLaC");
    const struct {
        const char* sheet;
        const char* reason;
    } cases[] = {
        {"FILE \"48k.flac\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n",
         "is not 44.1 kHz 16-bit stereo"},
        {"FILE \"fake.flac\" FLAC\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "is not a FLAC file"},
        {"FILE \"half.flac\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "damaged"},
        {"FILE \"48k.flac\" FLAC\n TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n",
         "data track in a FLAC file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const DiscImageResult loaded = LoadDiscImage(folder.Write("disc.cue", c.sheet));
        EXPECT_FALSE(loaded.image);
        EXPECT_NE(loaded.error.find(c.reason), std::string::npos) << loaded.error;
    }
}

TEST(FlacImage, AFileCutShortReadsAsSilenceAndAnError) {
    ImageFolder folder;
    const std::string path = EncodeFlac(folder, "t.flac", ImageFolder::Frames(200, 1));
    const auto cue = folder.Write("disc.cue",
                                  "FILE \"t.flac\" WAVE\n TRACK 01 AUDIO\n"
                                  " INDEX 01 00:00:00\n");
    const DiscImageResult loaded = LoadDiscImage(cue);
    ASSERT_TRUE(loaded.image) << loaded.error;
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    ImageAudioSource source(*loaded.image);
    std::vector<uint8_t> out(size_t(10) * kBytesPerFrame);
    EXPECT_TRUE(source.ReadFrames(150, 10, out.data()));
    EXPECT_EQ(FrameMark(out.data()), 1);
    EXPECT_FALSE(source.ReadFrames(150 + 190, 10, out.data()));
    EXPECT_EQ(std::vector<uint8_t>(out.size(), 0), out);
}

uint8_t Crc8(const uint8_t* data, size_t size) {
    uint8_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

uint16_t Crc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
        }
    }
    return crc;
}

// Rewrites the sample-rate code of frame `number` of a file encoded in blocks of 4608 samples at
// 44.1 kHz (header bytes FF F8 59 .. NUMBER CRC8) to 48 kHz, with both of the frame's check sums
// made again, so that only the rate disagrees with STREAMINFO.
void SayFrameIs48k(const std::string& path, uint8_t number) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    auto header = [&bytes](uint8_t n, size_t from) {
        for (size_t i = from; i + 6 <= bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xF8 && bytes[i + 2] == 0x59 &&
                bytes[i + 4] == n && Crc8(&bytes[i], 5) == bytes[i + 5]) {
                return i;
            }
        }
        return bytes.size();
    };
    const size_t start = header(number, 42);
    ASSERT_LT(start, bytes.size());
    const size_t end = header(static_cast<uint8_t>(number + 1), start + 6);
    ASSERT_LT(end, bytes.size());
    bytes[start + 2] = 0x5A;
    bytes[start + 5] = Crc8(&bytes[start], 5);
    const uint16_t footer = Crc16(&bytes[start], end - 2 - start);
    bytes[end - 2] = static_cast<uint8_t>(footer >> 8);
    bytes[end - 1] = static_cast<uint8_t>(footer);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// A file whose frames are not what its STREAMINFO says: 48 kHz frames under a header saying
// 44.1 kHz would play too fast and be counted in the wrong length. The image is refused, naming the
// file and where its first such frame lies; a reader of a file changed since gives no samples of
// it.
TEST(FlacImage, RefusesAFileWhoseFramesDisagreeWithItsHeader) {
    ImageFolder folder;
    const std::string path = EncodeFlac(folder, "t.flac", ImageFolder::Frames(100, 0), 44100, 4608);
    const auto cue =
        folder.Write("disc.cue", "FILE \"t.flac\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n");
    const DiscImageResult sound = LoadDiscImage(cue);
    ASSERT_TRUE(sound.image) << sound.error;
    SayFrameIs48k(path, 3);

    const DiscImageResult loaded = LoadDiscImage(cue);
    EXPECT_FALSE(loaded.image);
    EXPECT_EQ(loaded.error,
              "the audio file \"t.flac\" has a frame at sample 13824 (0:00.31) of 48000 Hz, 2 "
              "channels, 16 bits, where its STREAMINFO says 44100 Hz, 2 channels, 16 bits");

    ImageAudioSource source(*sound.image);
    std::vector<uint8_t> out(size_t(10) * kBytesPerFrame);
    EXPECT_TRUE(source.ReadFrames(150, 10, out.data()));
    EXPECT_FALSE(source.ReadFrames(150 + 30, 10, out.data())) << "frame 3 holds samples 13824..";
}
