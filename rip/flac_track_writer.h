#pragma once
// One track as a FLAC file, encoded by libFLAC as its samples come: 16-bit stereo at 44.1 kHz,
// the compression level asked for (0 fastest .. 8 smallest), the MD5 of the audio in STREAMINFO,
// a seek table, and the tags as Vorbis comments.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rip/cover_art.h"
#include "rip/rip_output_file.h"
#include "rip/track_writer.h"

constexpr int kFlacLevelMin = 0;
constexpr int kFlacLevelMax = 8;

class FlacTrackWriter : public TrackWriter {
  public:
    // `samples`: the track's length in stereo samples, for the seek table and STREAMINFO.
    // `cover`, when given, goes in as the front-cover PICTURE block.
    FlacTrackWriter(std::unique_ptr<RipOutputFile> file, int level, uint64_t samples,
                    const VorbisComments& comments, const CoverArt* cover = nullptr);
    ~FlacTrackWriter() override;
    FlacTrackWriter(const FlacTrackWriter&) = delete;
    FlacTrackWriter& operator=(const FlacTrackWriter&) = delete;

    bool Add(const uint8_t* pcm, size_t bytes) override;
    // Writes the rest and STREAMINFO's MD5, and makes the file reach the disk.
    bool Finish() override;
    const std::string& Error() const override { return error_; }

  private:
    friend struct FlacWriterCallbacks;

    std::unique_ptr<RipOutputFile> file_;
    void* encoder_ = nullptr;      // FLAC__StreamEncoder
    std::vector<void*> metadata_;  // FLAC__StreamMetadata*, freed with the writer
    std::vector<int32_t> buffer_;
    std::string error_;
    bool failed_ = false;
};
