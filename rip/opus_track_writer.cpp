#include "rip/opus_track_writer.h"

#include <opus/opusenc.h>

#include <algorithm>

namespace {

OggOpusEnc* Encoder(void* p) {
    return static_cast<OggOpusEnc*>(p);
}

// Room after the comments for the R128 gains, written once the whole disc has been measured
// without moving a byte of audio.
constexpr int kCommentPadding = 512;
// Six 20 ms frames to a packet, the longest an Opus packet may be. The audio is coded as at 20 ms
// (the codec's frames are never longer), but the encoder's per-packet set-up runs a sixth as often,
// and that set-up asks the processor what it supports about a dozen times (the library works out
// the sizes of its stream states anew for each packet, and each time looks up which code suits the
// processor): on a virtual machine each question traps to the host, and profiles of a 60-minute
// rip still showed it taking about a seventh of the process's time at 60 ms packets. A file has no
// latency to keep short, and decoders take every packet length the format allows.
constexpr int kPacketDuration = OPUS_FRAMESIZE_120_MS;
// Complexity 6 rather than the default 10: from 7 up, the encoder runs a tonality and music
// analysis on every frame, which took about half of a 60-minute Opus rip's time in bench/rip (the
// rip took 47 s instead of 89 s, against 21 s for FLAC). It steers the choice between speech and
// music coding, the bandwidth and the bits spent on tonal frames, all of which matter at low bit
// rates; at 160 kbit/s the codec codes the full band as music with bits to spare, and the rest of
// the CELT tools (pitch pre-filter, time-frequency resolution, spreading) stay on down to 5.
constexpr int kComplexity = 6;
constexpr uint32_t kFrontCover = 3;  // the picture type of ID3v2 APIC, which FLAC's shares

std::string Base64(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        group |= left > 1 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0;
        group |= left > 2 ? uint32_t(uint8_t(bytes[i + 2])) : 0;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// The cover as the comment METADATA_BLOCK_PICTURE: a FLAC PICTURE block, base64. The block
// (big-endian): picture type, MIME type length and text, description length and text (empty),
// width, height, colour depth, palette size (0), data length and data. The sizes are those of the
// image's own header, as in the FLAC files.
std::string PictureComment(const CoverArt& cover) {
    std::string block;
    const auto word = [&block](size_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            block += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const std::string mime = cover.MimeType();
    word(kFrontCover);
    word(mime.size());
    block += mime;
    word(0);
    word(cover.width);
    word(cover.height);
    word(cover.depth);
    word(0);
    word(cover.bytes.size());
    block += cover.bytes;
    return Base64(block);
}

struct Comments {
    OggOpusComments* comments = ope_comments_create();
    ~Comments() {
        if (comments != nullptr) {
            ope_comments_destroy(comments);
        }
    }
};

}  // namespace

struct OpusWriterCallbacks {
    static int Write(void* data, const unsigned char* bytes, opus_int32 count) {
        auto* writer = static_cast<OpusTrackWriter*>(data);
        if (!writer->file_->Write(bytes, size_t(count))) {
            writer->error_ = writer->file_->Error();
            writer->failed_ = true;
            return 1;
        }
        return 0;
    }
    static int Close(void*) { return 0; }  // Finish() closes the file, once it reached the disk
};

OpusTrackWriter::OpusTrackWriter(std::unique_ptr<RipOutputFile> file, int kbps,
                                 const VorbisComments& comments, const CoverArt* cover)
    : file_(std::move(file)) {
    Comments tags;
    if (tags.comments == nullptr) {
        error_ = "the tags cannot be made (out of memory)";
        failed_ = true;
        return;
    }
    for (const auto& [field, value] : comments) {
        if (ope_comments_add(tags.comments, field.c_str(), value.c_str()) != OPE_OK) {
            error_ = "the tag " + field + " cannot be written";
            failed_ = true;
            return;
        }
    }
    if (cover != nullptr) {
        if (ope_comments_add(tags.comments, "METADATA_BLOCK_PICTURE",
                             PictureComment(*cover).c_str()) != OPE_OK) {
            error_ = "the cover cannot be embedded (out of memory)";
            failed_ = true;
            return;
        }
    }
    static const OpusEncCallbacks callbacks = {OpusWriterCallbacks::Write,
                                               OpusWriterCallbacks::Close};
    int status = OPE_OK;
    OggOpusEnc* encoder =
        ope_encoder_create_callbacks(&callbacks, this, tags.comments, 44100, 2, 0, &status);
    if (encoder == nullptr) {
        error_ = std::string("the encoder cannot start: ") + ope_strerror(status);
        failed_ = true;
        return;
    }
    encoder_ = encoder;
    const int bitrate = std::clamp(kbps, kOpusBitrateMin, kOpusBitrateMax) * 1000;
    if (ope_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate)) != OPE_OK ||
        ope_encoder_ctl(encoder, OPUS_SET_EXPERT_FRAME_DURATION(kPacketDuration)) != OPE_OK ||
        ope_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(kComplexity)) != OPE_OK ||
        ope_encoder_ctl(encoder, OPE_SET_COMMENT_PADDING(kCommentPadding)) != OPE_OK) {
        error_ = "the encoder does not take its settings";
        failed_ = true;
    }
}

OpusTrackWriter::~OpusTrackWriter() {
    if (encoder_ != nullptr) {
        ope_encoder_destroy(Encoder(encoder_));
    }
}

bool OpusTrackWriter::Add(const uint8_t* pcm, size_t bytes) {
    if (failed_) {
        return false;
    }
    const size_t values = bytes / 4 * 2;
    buffer_.resize(values);
    for (size_t i = 0; i < values; ++i) {
        buffer_[i] = static_cast<int16_t>(uint16_t(pcm[2 * i]) | uint16_t(pcm[2 * i + 1]) << 8);
    }
    const int status =
        ope_encoder_write(Encoder(encoder_), buffer_.data(), static_cast<int>(values / 2));
    if (status != OPE_OK || failed_) {
        if (error_.empty()) {
            error_ = std::string("the encoder failed: ") + ope_strerror(status);
        }
        failed_ = true;
        return false;
    }
    return true;
}

bool OpusTrackWriter::Finish() {
    if (failed_) {
        return false;
    }
    const int status = ope_encoder_drain(Encoder(encoder_));
    if (status != OPE_OK || failed_) {
        if (error_.empty()) {
            error_ = std::string("the encoder could not finish the file: ") + ope_strerror(status);
        }
        failed_ = true;
        return false;
    }
    if (!file_->Finish()) {
        error_ = file_->Error();
        failed_ = true;
        return false;
    }
    return true;
}
