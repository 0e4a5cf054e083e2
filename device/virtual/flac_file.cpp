/*
 * Wraps libFLAC for two jobs. ReadFlacLayout checks the file's magic, takes the length from
 * STREAMINFO through ProbeMetadata into a LayoutProbe, then skips over every frame to confirm each
 * header also says 44.1 kHz, 2 channels, 16 bits. FlacFileReader keeps one decoder open for its
 * lifetime. Its Write callback copies each decoded frame into block_ as interleaved 16-bit samples
 * and records where that block starts. Read serves byte ranges from the block, decoding on when a
 * read continues where the last one stopped and seeking otherwise.
 */
#include "device/virtual/flac_file.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr unsigned kCdRate = 44100;
constexpr unsigned kCdChannels = 2;
constexpr unsigned kCdBits = 16;
// Byte offsets become samples by dividing by this: byte 17640 is sample 4410.
constexpr size_t kBytesPerSample = 4;  // one stereo 16-bit sample

FLAC__StreamDecoder* Decoder(void* p) {
    return static_cast<FLAC__StreamDecoder*>(p);
}

struct LayoutProbe {
    std::optional<FlacLayout> layout;
    // Stays the error when the metadata callback never meets a STREAMINFO block.
    std::string error = "has no STREAMINFO";
};

FLAC__StreamDecoderWriteStatus IgnoreAudio(const FLAC__StreamDecoder*, const FLAC__Frame*,
                                           const FLAC__int32* const[], void*) {
    // The layout probe needs no samples, so any frame delivered is accepted and dropped.
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void ProbeMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data) {
    auto* probe = static_cast<LayoutProbe*>(data);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) {
        return;
    }
    const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
    if (info.sample_rate != kCdRate || info.channels != kCdChannels ||
        info.bits_per_sample != kCdBits) {
        probe->error = "is not 44.1 kHz 16-bit stereo, as a CD holds";
        return;
    }
    // STREAMINFO stores 0 when the length is unknown, and the layout needs a length.
    if (info.total_samples == 0) {
        probe->error = "does not say how long it is";
        return;
    }
    probe->layout = FlacLayout{info.total_samples};
}

// Decoder errors are left to show through the return values and decoder state that the callers
// check.
void NoteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

// "at sample 441000 (0:10.00)": where in the file a frame starts, as a player shows it.
std::string SamplePosition(uint64_t sample) {
    // Sample 441000 is 1000 hundredths: 0 minutes, 10 seconds, 00 hundredths, so "0:10.00".
    const uint64_t hundredths = sample * 100 / kCdRate;
    char text[64];
    std::snprintf(text, sizeof text, "at sample %llu (%llu:%02llu.%02llu)",
                  static_cast<unsigned long long>(sample),
                  static_cast<unsigned long long>(hundredths / 6000),
                  static_cast<unsigned long long>(hundredths / 100 % 60),
                  static_cast<unsigned long long>(hundredths % 100));
    return text;
}

// Every frame header says its own rate, channels and sample size; a file whose frames say other
// than its STREAMINFO would play at the wrong speed or as noise, and be counted in the wrong
// length. Skipping a frame reads its header without decoding its samples. False, with the probe's
// layout taken back and its error naming the first such frame, when one does not agree.
bool FramesKeepTheirHeader(FLAC__StreamDecoder* decoder, LayoutProbe& probe) {
    uint64_t sample = 0;
    // End of stream is tested before the header values, because a skip that reaches the end reads
    // no new frame.
    while (FLAC__stream_decoder_skip_single_frame(decoder)) {
        if (FLAC__stream_decoder_get_state(decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) {
            return true;
        }
        const unsigned rate = FLAC__stream_decoder_get_sample_rate(decoder);
        const unsigned channels = FLAC__stream_decoder_get_channels(decoder);
        const unsigned bits = FLAC__stream_decoder_get_bits_per_sample(decoder);
        if (rate != kCdRate || channels != kCdChannels || bits != kCdBits) {
            probe.layout.reset();
            probe.error = "has a frame " + SamplePosition(sample) + " of " + std::to_string(rate) +
                          " Hz, " + std::to_string(channels) + " channels, " +
                          std::to_string(bits) +
                          " bits, where its STREAMINFO says 44100 Hz, 2 channels, 16 bits";
            return false;
        }
        // Summing block sizes keeps `sample` at the first sample of the next frame: after two
        // 4096-sample frames the third starts at 8192.
        sample += FLAC__stream_decoder_get_blocksize(decoder);
    }
    // A frame the decoder cannot get past: the reads meet it, and say so, where it lies.
    return true;
}

}  // namespace

bool LooksLikeFlac(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    // A file shorter than four bytes fails the read and is not FLAC.
    return in.read(magic, sizeof magic) && std::memcmp(magic, "fLaC", 4) == 0;
}

std::optional<FlacLayout> ReadFlacLayout(const std::filesystem::path& path, std::string& error) {
    if (!LooksLikeFlac(path)) {
        error = "is not a FLAC file";
        return std::nullopt;
    }
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr) {
        error = "cannot be decoded";
        return std::nullopt;
    }
    LayoutProbe probe;
    FILE* file = std::fopen(path.c_str(), "rb");
    // Each step runs only when the one before succeeded, so a failed fopen never reaches init.
    bool ok = file != nullptr &&
              FLAC__stream_decoder_init_FILE(decoder, file, IgnoreAudio, ProbeMetadata, NoteError,
                                             &probe) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
    // The decoder owns the FILE once init succeeded; before that it is ours to close.
    if (!ok && file != nullptr) {
        std::fclose(file);
    }
    // A failed metadata read leaves ok false; a STREAMINFO already accepted is still in the probe.
    ok = ok && FLAC__stream_decoder_process_until_end_of_metadata(decoder);
    // Frames are checked only when STREAMINFO was acceptable; a disagreeing frame replaces the
    // result with its own error.
    if (ok && probe.layout && !FramesKeepTheirHeader(decoder, probe)) {
        FLAC__stream_decoder_delete(decoder);
        error = probe.error;
        return std::nullopt;
    }
    FLAC__stream_decoder_delete(decoder);
    // "damaged" is reported only when decoding failed and no layout was found; a layout found
    // before a failure is still returned.
    if (!ok && !probe.layout) {
        error = "is a damaged FLAC file";
        return std::nullopt;
    }
    // Decoding went through but STREAMINFO was missing, of the wrong format or without a length;
    // the probe says which.
    if (!probe.layout) {
        error = probe.error;
    }
    return probe.layout;
}

struct FlacReaderCallbacks {
    static FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*,
                                                const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* data) {
        auto* reader = static_cast<FlacFileReader*>(data);
        // A frame not in the CD format aborts decoding, so Read fails there instead of copying
        // samples of another layout.
        if (frame->header.sample_rate != kCdRate || frame->header.channels != kCdChannels ||
            frame->header.bits_per_sample != kCdBits) {
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        const unsigned samples = frame->header.blocksize;
        reader->block_.resize(size_t(samples) * kCdChannels);
        for (unsigned i = 0; i < samples; ++i) {
            // The format check above makes every value 16-bit, so the narrowing keeps it whole.
            reader->block_[2 * i] = static_cast<int16_t>(buffer[0][i]);
            reader->block_[2 * i + 1] = static_cast<int16_t>(buffer[1][i]);
        }
        // Variable-blocksize streams give the sample number in the header; fixed-blocksize ones
        // give a frame number, so the running position_ is used instead.
        reader->blockStart_ = frame->header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER
                                  ? frame->header.number.sample_number
                                  : reader->position_;
        // A block of 4096 samples starting at 4096 leaves position_ at 8192, where the next block
        // begins.
        reader->position_ = reader->blockStart_ + samples;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
};

FlacFileReader::FlacFileReader(const std::filesystem::path& path) {
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FILE* file = std::fopen(path.c_str(), "rb");
    // The reader itself is the client data, so Write fills this object's block and positions; no
    // metadata callback is needed.
    const bool ready =
        decoder != nullptr && file != nullptr &&
        FLAC__stream_decoder_init_FILE(decoder, file, FlacReaderCallbacks::Write, nullptr,
                                       NoteError, this) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
    if (!ready) {
        // Until init succeeds the FILE is ours to close.
        if (file != nullptr) {
            std::fclose(file);
        }
        if (decoder != nullptr) {
            FLAC__stream_decoder_delete(decoder);
        }
        return;
    }
    decoder_ = decoder;
    // The metadata is read now, leaving the decoder at the first frame; failing here makes every
    // Read return silence and false.
    failed_ = !FLAC__stream_decoder_process_until_end_of_metadata(decoder);
    // After the metadata the decoder stands at sample 0, which position_ already holds, so a first
    // read from byte 0 decodes on without seeking.
    inStep_ = true;
}

FlacFileReader::~FlacFileReader() {
    if (decoder_ != nullptr) {
        // finish comes before delete and also releases the FILE handed to init.
        FLAC__stream_decoder_finish(Decoder(decoder_));
        FLAC__stream_decoder_delete(Decoder(decoder_));
    }
}

bool FlacFileReader::DecodeNextBlock() {
    const uint64_t before = position_;
    block_.clear();
    if (!FLAC__stream_decoder_process_single(Decoder(decoder_))) {
        return false;
    }
    const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(Decoder(decoder_));
    // At the end of the stream, success means a last block still arrived.
    if (state == FLAC__STREAM_DECODER_END_OF_STREAM) {
        return !block_.empty();
    }
    // Progress is a new block or a moved position, so Read's loop cannot spin on a call that
    // decoded nothing.
    return !block_.empty() || position_ != before;
}

bool FlacFileReader::Read(uint64_t byteOffset, size_t bytes, uint8_t* out) {
    // Cleared first so that whatever is not filled stays silence.
    std::memset(out, 0, bytes);
    if (decoder_ == nullptr || failed_) {
        return false;
    }
    // byteOffset 17640 with 2352 bytes gives samples 4410 up to 4998, 588 of them.
    uint64_t sample = byteOffset / kBytesPerSample;
    const uint64_t wanted = bytes / kBytesPerSample;
    const uint64_t end = sample + wanted;
    // A read inside the block already decoded needs no seek; one elsewhere than its end does.
    const bool inBlock = !block_.empty() && sample >= blockStart_ && sample < position_;
    // No seek when the start lies in the current block, or when it continues exactly where the
    // decoder stands.
    if (!inBlock && !(inStep_ && sample == position_)) {
        block_.clear();
        if (!FLAC__stream_decoder_seek_absolute(Decoder(decoder_), sample)) {
            // After a failed seek the decoder is flushed, and inStep_ is cleared so that the next
            // read seeks again.
            FLAC__stream_decoder_flush(Decoder(decoder_));
            inStep_ = false;
            return false;
        }
        // The seek decodes the block that holds `sample` and hands it to Write from there.
        inStep_ = true;
    }
    while (sample < end) {
        // A sample outside the current block needs the next block decoded before copying.
        if (block_.empty() || sample < blockStart_ || sample >= position_) {
            if (!DecodeNextBlock()) {
                inStep_ = false;
                return false;
            }
            continue;
        }
        const uint64_t from = sample - blockStart_;
        const uint64_t run = std::min(end, position_) - sample;
        // end - wanted is the first sample asked for, so the copy lands at the right place in
        // `out`. With a block at 4096..8192 and a read of 4410..4998, it copies 588 samples from
        // block index 314 to the start.
        std::memcpy(out + (sample - (end - wanted)) * kBytesPerSample,
                    block_.data() + from * kCdChannels, run * kBytesPerSample);
        sample += run;
    }
    return true;
}
