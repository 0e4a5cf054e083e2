/*
 * Encodes a track as FLAC by feeding little-endian PCM to a libFLAC stream encoder, whose output
 * goes through static callbacks into a RipOutputFile. The constructor builds the metadata blocks,
 * hands them to the encoder and starts it. It records any failure in error_ and failed_ rather
 * than throwing, and after a failure Add and Finish return false at once. Add may be called any
 * number of times, then Finish once. Finish flushes the encoder, which seeks back to rewrite
 * STREAMINFO, and then finishes the file. The blocks stay owned by the writer, because the encoder
 * uses them without copying them.
 */
#include "rip/flac_track_writer.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <algorithm>

namespace {

// encoder_ is stored as void*; this casts it back to libFLAC's type.
FLAC__StreamEncoder* Encoder(void* p) {
    return static_cast<FLAC__StreamEncoder*>(p);
}

// One seek point every 441000 samples. A three-minute track (7938000 samples) gets points at 0,
// 441000, … 7497000: 18 in all.
constexpr unsigned kSeekPointEverySamples = 10 * 44100;
constexpr unsigned kPaddingBytes = 4096;  // room for tags added later without rewriting the file

}  // namespace

// `data` is the writer passed as client data to init_stream. Friendship lets these callbacks reach
// file_, error_ and failed_.
struct FlacWriterCallbacks {
    static FLAC__StreamEncoderWriteStatus Write(const FLAC__StreamEncoder*,
                                                const FLAC__byte buffer[], size_t bytes, unsigned,
                                                unsigned, void* data) {
        auto* writer = static_cast<FlacTrackWriter*>(data);
        // Setting failed_ here lets Finish notice a write that failed during the encoder's last
        // flush, even if finish itself reports success.
        if (!writer->file_->Write(buffer, bytes)) {
            writer->error_ = writer->file_->Error();
            writer->failed_ = true;
            return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        }
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }
    static FLAC__StreamEncoderSeekStatus Seek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* data) {
        auto* writer = static_cast<FlacTrackWriter*>(data);
        // Seek and Tell let the encoder go back to the head and rewrite STREAMINFO (MD5, totals)
        // and the seek table once encoding ends. Tell takes the file's position as it is and
        // always reports success.
        return writer->file_->Seek(offset) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                           : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
    }
    static FLAC__StreamEncoderTellStatus Tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* data) {
        *offset = static_cast<FlacTrackWriter*>(data)->file_->Tell();
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }
};

FlacTrackWriter::FlacTrackWriter(std::unique_ptr<RipOutputFile> file, int level, uint64_t samples,
                                 const VorbisComments& comments, const CoverArt* cover)
    : file_(std::move(file)) {
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    if (encoder == nullptr) {
        error_ = "the encoder cannot be made (out of memory)";
        failed_ = true;
        return;
    }
    encoder_ = encoder;
    FLAC__stream_encoder_set_channels(encoder, 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, 44100);
    // The level is clamped, so 12 becomes 8 and -1 becomes 0.
    FLAC__stream_encoder_set_compression_level(encoder,
                                               std::clamp(level, kFlacLevelMin, kFlacLevelMax));
    // The encoder always works out the MD5 of the audio, and writes it with STREAMINFO when done.
    FLAC__stream_encoder_set_total_samples_estimate(encoder, samples);

    FLAC__StreamMetadata* tags = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    FLAC__StreamMetadata* seek = FLAC__metadata_object_new(FLAC__METADATA_TYPE_SEEKTABLE);
    FLAC__StreamMetadata* padding = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PADDING);
    // Each block that was made goes into metadata_ at once, so the destructor frees it even when a
    // later step fails. Fewer than three entries means an allocation failed.
    for (FLAC__StreamMetadata* block : {tags, seek, padding}) {
        if (block != nullptr) {
            metadata_.push_back(block);
        }
    }
    if (metadata_.size() != 3) {
        error_ = "the tags cannot be made (out of memory)";
        failed_ = true;
        return;
    }
    for (const auto& [field, value] : comments) {
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, field.c_str(),
                                                                            value.c_str()) ||
            !FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false)) {
            error_ = "the tag " + field + " cannot be written";
            failed_ = true;
            return;
        }
    }
    // A length of 0 leaves the seek table empty. Otherwise the template's placeholder points are
    // sorted with duplicates dropped, and the encoder fills them in as it writes frames.
    if (samples > 0) {
        FLAC__metadata_object_seektable_template_append_spaced_points_by_samples(
            seek, kSeekPointEverySamples, samples);
        FLAC__metadata_object_seektable_template_sort(seek, true);
    }
    padding->length = kPaddingBytes;
    // The encoder gets the blocks in this order: tags, seek table, picture when given, padding
    // last. Padding last is what lets AddFlacComments grow the tags in place.
    std::vector<FLAC__StreamMetadata*> blocks = {tags, seek};
    if (cover != nullptr) {
        FLAC__StreamMetadata* picture = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PICTURE);
        if (picture == nullptr) {
            error_ = "the cover cannot be embedded (out of memory)";
            failed_ = true;
            return;
        }
        // The picture is pushed before the set calls below, so it is freed even when one of them
        // fails.
        metadata_.push_back(picture);
        picture->data.picture.type = FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER;
        picture->data.picture.width = cover->width;
        picture->data.picture.height = cover->height;
        picture->data.picture.depth = cover->depth;
        std::string mime = cover->MimeType();
        FLAC__byte description[] = "";
        // With copy=true for each call, the picture holds its own copies, not pointers into
        // `cover` or the local description array.
        if (!FLAC__metadata_object_picture_set_mime_type(picture, mime.data(), true) ||
            !FLAC__metadata_object_picture_set_description(picture, description, true) ||
            !FLAC__metadata_object_picture_set_data(
                picture, reinterpret_cast<FLAC__byte*>(const_cast<char*>(cover->bytes.data())),
                static_cast<FLAC__uint32>(cover->bytes.size()), true)) {
            error_ = "the cover cannot be embedded (out of memory)";
            failed_ = true;
            return;
        }
        blocks.push_back(picture);
    }
    blocks.push_back(padding);
    FLAC__stream_encoder_set_metadata(encoder, blocks.data(), static_cast<unsigned>(blocks.size()));
    // Init already writes the stream's head through Write. If that failed, error_ holds the file's
    // own reason, and that reason is kept over the init status text.
    const FLAC__StreamEncoderInitStatus status = FLAC__stream_encoder_init_stream(
        encoder, FlacWriterCallbacks::Write, FlacWriterCallbacks::Seek, FlacWriterCallbacks::Tell,
        nullptr, this);
    if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        if (error_.empty()) {
            error_ = std::string("the encoder cannot start: ") +
                     FLAC__StreamEncoderInitStatusString[status];
        }
        failed_ = true;
    }
}

FlacTrackWriter::~FlacTrackWriter() {
    if (encoder_ != nullptr) {
        FLAC__stream_encoder_delete(Encoder(encoder_));  // finishes first when still running
    }
    for (void* block : metadata_) {
        FLAC__metadata_object_delete(static_cast<FLAC__StreamMetadata*>(block));
    }
}

bool FlacTrackWriter::Add(const uint8_t* pcm, size_t bytes) {
    if (failed_) {
        return false;
    }
    // Bytes are halved into 16-bit values, and values halved again into stereo samples. One sector
    // of 2352 bytes gives 1176 values and 588 samples. A trailing odd byte or lone value is not
    // encoded. Each value is sign-extended into int32, as libFLAC takes it.
    const size_t values = bytes / 2;
    buffer_.resize(values);
    for (size_t i = 0; i < values; ++i) {
        buffer_[i] = static_cast<int16_t>(uint16_t(pcm[2 * i]) | uint16_t(pcm[2 * i + 1]) << 8);
    }
    if (!FLAC__stream_encoder_process_interleaved(Encoder(encoder_), buffer_.data(),
                                                  static_cast<unsigned>(values / 2))) {
        if (error_.empty()) {
            error_ = std::string("the encoder failed: ") +
                     FLAC__stream_encoder_get_resolved_state_string(Encoder(encoder_));
        }
        failed_ = true;
        return false;
    }
    return true;
}

bool FlacTrackWriter::Finish() {
    if (failed_) {
        return false;
    }
    // finish writes the remaining frames and then seeks back for STREAMINFO. The file is finished
    // only after that, so it reaches the disk complete.
    const bool encoded = FLAC__stream_encoder_finish(Encoder(encoder_));
    if (!encoded || failed_) {
        if (error_.empty()) {
            error_ = "the encoder could not finish the file";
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
