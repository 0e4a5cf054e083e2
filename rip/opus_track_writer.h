#pragma once
// One track as an Ogg Opus file, encoded by libopusenc as its samples come: the CD's 44.1 kHz
// stereo at the bit rate asked for, the tags as Opus comments (the same names as in FLAC), the
// front cover as a METADATA_BLOCK_PICTURE comment, and the header's output gain 0, so that a
// player applies only the R128 gains added when the disc has been measured (opus_comments.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rip/cover_art.h"
#include "rip/rip_output_file.h"
#include "rip/track_writer.h"

// [Rip] OpusBitrate=, in kbit/s: 160 keeps music transparent for nearly everyone; Opus itself
// takes 6 to 510 for stereo.
constexpr int kDefaultOpusBitrate = 160;
constexpr int kOpusBitrateMin = 6;
constexpr int kOpusBitrateMax = 510;

class OpusTrackWriter : public TrackWriter {
  public:
    // `cover`, when given, goes in as the front-cover picture.
    OpusTrackWriter(std::unique_ptr<RipOutputFile> file, int kbps, const VorbisComments& comments,
                    const CoverArt* cover = nullptr);
    ~OpusTrackWriter() override;
    OpusTrackWriter(const OpusTrackWriter&) = delete;
    OpusTrackWriter& operator=(const OpusTrackWriter&) = delete;

    bool Add(const uint8_t* pcm, size_t bytes) override;
    bool Finish() override;
    const std::string& Error() const override { return error_; }

  private:
    friend struct OpusWriterCallbacks;

    std::unique_ptr<RipOutputFile> file_;
    void* encoder_ = nullptr;  // OggOpusEnc
    std::vector<int16_t> buffer_;
    std::string error_;
    bool failed_ = false;
};
