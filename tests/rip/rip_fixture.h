#pragma once
// A small disc image for the rip tests, in a temporary folder: one BIN of noise-like samples
// (so the encoder has real work), laid out as
//   frames   0..39   audio before track 1's INDEX 01 (a hidden track: track 1's INDEX 00)
//   frames  40..239  track 1
//   frames 240..269  track 2's pregap (its INDEX 00), saved at the end of track 1's file
//   frames 270..499  track 2
//   frames 500..619  track 3, digital silence to the end of the disc
// and helpers that read back what a rip wrote, through libFLAC and by hand, not through the
// code under test.
#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "device/cd_drive.h"
#include "device/virtual/disc_image.h"
#include "rip/rip_engine.h"

namespace rip_test {

constexpr int kHiddenFrames = 40;
constexpr int kTrack1Frames = 230;  // with track 2's pregap
constexpr int kPregapFrames = 30;
constexpr int kTrack2Frames = 230;
constexpr int kTrack3Frames = 120;
constexpr int kDiscFrames = kHiddenFrames + kTrack1Frames + kTrack2Frames + kTrack3Frames;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plavona-rip-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The image's audio bytes: a tone with noise over the audio part, zeros for track 3.
inline std::string ImageBytes() {
    std::string bytes(size_t(kDiscFrames) * kBytesPerFrame, '\0');
    uint32_t seed = 12345;
    const size_t audioSamples = size_t(kDiscFrames - kTrack3Frames) * kSamplesPerFrame;
    for (size_t s = 0; s < audioSamples; ++s) {
        for (int channel = 0; channel < 2; ++channel) {
            seed = seed * 1664525u + 1013904223u;
            const int tone = int((s * (channel ? 7 : 5)) % 2000) - 1000;
            const int16_t value = static_cast<int16_t>(tone * 12 + int(seed >> 22) - 512);
            const auto u = static_cast<uint16_t>(value);
            bytes[4 * s + 2 * channel] = static_cast<char>(u & 0xFF);
            bytes[4 * s + 2 * channel + 1] = static_cast<char>(u >> 8);
        }
    }
    return bytes;
}

inline std::filesystem::path WriteImage(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "disc.bin", std::ios::binary) << ImageBytes();
    std::ofstream(folder / "disc.cue") << "PERFORMER \"Image Artist\"\n"
                                          "TITLE \"Image Title\"\n"
                                          "FILE \"disc.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n"
                                          "    INDEX 00 00:00:00\n"
                                          "    INDEX 01 00:00:40\n"
                                          "  TRACK 02 AUDIO\n"
                                          "    INDEX 00 00:03:15\n"
                                          "    INDEX 01 00:03:45\n"
                                          "  TRACK 03 AUDIO\n"
                                          "    INDEX 01 00:06:50\n";
    return folder / "disc.cue";
}

// The image with track 3 audible too (the start of the disc again), for a database that knows
// every track: silence sums to 0, which the database never holds.
inline std::string AudibleImageBytes() {
    std::string bytes = ImageBytes();
    const size_t track3 = size_t(kDiscFrames - kTrack3Frames) * kBytesPerFrame;
    std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() - track3),
              bytes.begin() + std::ptrdiff_t(track3));
    return bytes;
}

inline std::filesystem::path WriteAudibleImage(const std::filesystem::path& folder) {
    const std::filesystem::path cue = WriteImage(folder);
    std::ofstream(folder / "disc.bin", std::ios::binary | std::ios::trunc) << AudibleImageBytes();
    return cue;
}

// AccurateRip over a track's bytes: positions from 1; each sample word times its position, the
// low 32 bits summed (v1), and low plus high 32 bits summed (v2), over the counted positions.
inline std::pair<uint32_t, uint32_t> PlainAccurateRip(const std::string& bytes, bool first,
                                                      bool last) {
    const uint64_t samples = bytes.size() / 4;
    uint64_t v1 = 0, v2 = 0;
    for (uint64_t position = 1; position <= samples; ++position) {
        if (first && position <= 2939) {
            continue;
        }
        if (last && position > samples - 2940) {
            continue;
        }
        uint32_t word;
        std::memcpy(&word, bytes.data() + (position - 1) * 4, 4);  // little-endian host
        const uint64_t product = uint64_t{word} * position;
        v1 = (v1 + (product % 4294967296u)) % 4294967296u;
        v2 = (v2 + (product % 4294967296u) + (product / 4294967296u)) % 4294967296u;
    }
    return {uint32_t(v1), uint32_t(v2)};
}

// The fixture's three tracks as a rip saves them: first frame (from the image's start) and count.
struct ImageTrack {
    int number, from, count;
};
inline const ImageTrack kImageTracks[] = {
    {1, kHiddenFrames, kTrack1Frames},
    {2, kHiddenFrames + kTrack1Frames, kTrack2Frames},
    {3, kHiddenFrames + kTrack1Frames + kTrack2Frames, kTrack3Frames},
};

// v1 and v2 of track `number` (1..3) of `image` bytes.
inline std::pair<uint32_t, uint32_t> ImageTrackSums(const std::string& image, int number) {
    const ImageTrack& t = kImageTracks[number - 1];
    return PlainAccurateRip(
        image.substr(size_t(t.from) * kBytesPerFrame, size_t(t.count) * kBytesPerFrame),
        number == 1, number == 3);
}

// One response of a dBAR file, byte by byte as the database serves it.
struct DbarEntry {
    uint8_t confidence;
    uint32_t crc, frame450;
};
inline std::string DbarResponse(uint32_t id1, uint32_t id2, uint32_t freedb,
                                const std::vector<DbarEntry>& entries) {
    std::string bytes(1, static_cast<char>(entries.size()));
    const auto word = [&](uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((w >> (8 * i)) & 0xFF);
        }
    };
    word(id1);
    word(id2);
    word(freedb);
    for (const DbarEntry& e : entries) {
        bytes += static_cast<char>(e.confidence);
        word(e.crc);
        word(e.frame450);
    }
    return bytes;
}

// Decodes a FLAC file with libFLAC, checking the MD5 of STREAMINFO against the audio; the samples
// come back as the little-endian bytes a CD holds.
struct Decoded {
    bool ok = false;
    unsigned rate = 0, channels = 0, bits = 0;
    std::string bytes;
};

inline Decoded DecodeFlac(const std::filesystem::path& path) {
    struct State {
        Decoded result;
    } state;
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_set_md5_checking(decoder, true);
    const auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                          const FLAC__int32* const buffer[],
                          void* data) -> FLAC__StreamDecoderWriteStatus {
        auto* s = static_cast<State*>(data);
        for (unsigned i = 0; i < frame->header.blocksize; ++i) {
            for (unsigned c = 0; c < frame->header.channels; ++c) {
                const auto u = static_cast<uint16_t>(static_cast<int16_t>(buffer[c][i]));
                s->result.bytes += static_cast<char>(u & 0xFF);
                s->result.bytes += static_cast<char>(u >> 8);
            }
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    const auto metadata = [](const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block,
                             void* data) {
        auto* s = static_cast<State*>(data);
        if (block->type == FLAC__METADATA_TYPE_STREAMINFO) {
            s->result.rate = block->data.stream_info.sample_rate;
            s->result.channels = block->data.stream_info.channels;
            s->result.bits = block->data.stream_info.bits_per_sample;
        }
    };
    const auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
    bool ok = FLAC__stream_decoder_init_file(decoder, path.c_str(), write, metadata, error,
                                             &state) == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
              FLAC__stream_decoder_process_until_end_of_stream(decoder);
    // finish() is where libFLAC compares the MD5 it worked out with STREAMINFO's.
    ok = FLAC__stream_decoder_finish(decoder) && ok;
    FLAC__stream_decoder_delete(decoder);
    state.result.ok = ok;
    return state.result;
}

// The Vorbis comments of a FLAC file, field (upper case) to values.
inline std::multimap<std::string, std::string> TagsOf(const std::filesystem::path& path) {
    std::multimap<std::string, std::string> tags;
    FLAC__StreamMetadata* block = nullptr;
    if (!FLAC__metadata_get_tags(path.c_str(), &block)) {
        return tags;
    }
    const FLAC__StreamMetadata_VorbisComment& comments = block->data.vorbis_comment;
    for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
        const std::string entry(reinterpret_cast<const char*>(comments.comments[i].entry),
                                comments.comments[i].length);
        const size_t equals = entry.find('=');
        tags.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    FLAC__metadata_object_delete(block);
    return tags;
}

inline std::string Tag(const std::multimap<std::string, std::string>& tags,
                       const std::string& field) {
    const auto found = tags.find(field);
    return found == tags.end() ? "(none)" : found->second;
}

// The names in a folder, sorted, dot files included.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture's image in a folder of its own, with a request that saves it as "A" / "T" into its
// music folder.
struct FixtureDisc {
    TempFolder temp;
    DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
    RipRequest request;
    FixtureDisc() {
        request.folder = temp.path() / "music";
        request.texts.artist = "A";
        request.texts.title = "T";
        request.texts.songs = {"One", "Two", "Three"};
    }
    std::filesystem::path Album() const { return temp.path() / "music" / "A" / "T"; }
};

}  // namespace rip_test
