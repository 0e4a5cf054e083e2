/*
 * Serves a disc image's audio by frame number. ReadFrames walks the segments in order of start
 * frame, filling gaps and file-less segments with silence. ReadSegment turns a frame into a byte
 * offset in its file and reads it with pread, or through a FlacFileReader for a FLAC file. Every
 * file is opened in the constructor at the same index as in audioFiles, which is the index
 * segment.file uses.
 */
#include "device/virtual/image_audio_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

ImageAudioSource::ImageAudioSource(const DiscImage& image) : segments_(image.segments) {
    for (size_t i = 0; i < image.audioFiles.size(); ++i) {
        const auto& path = image.audioFiles[i];
        const bool flac =
            i < image.audioFormats.size() && image.audioFormats[i] == ImageFileFormat::Flac;
        // Both vectors get one slot per file so that segment.file indexes either: a FLAC file has
        // fd -1 and a raw file a null reader.
        files_.emplace_back(flac ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        flacs_.push_back(flac ? std::make_unique<FlacFileReader>(path) : nullptr);
    }
}

bool ImageAudioSource::ReadSegment(const ImageSegment& segment, DiscFrame first, int count,
                                   uint8_t* out) {
    const size_t bytes = static_cast<size_t>(count) * kBytesPerFrame;
    // A negative file index marks a segment with no file; it reads as silence and succeeds.
    if (segment.file < 0) {
        std::memset(out, 0, bytes);
        return true;
    }
    // The offset counts from the segment's first frame: a segment starting at frame 150 at byte 0,
    // read from frame 160, begins 10 * kBytesPerFrame bytes in.
    const uint64_t byteOffset =
        segment.byteOffset + uint64_t(first - segment.start) * kBytesPerFrame;
    if (const auto& flac = flacs_[static_cast<size_t>(segment.file)]) {
        return flac->Read(byteOffset, bytes, out);
    }
    const UniqueFd& fd = files_[static_cast<size_t>(segment.file)];
    if (!fd.valid()) {
        return false;
    }
    off_t offset = static_cast<off_t>(byteOffset);
    size_t done = 0;
    // pread may return fewer bytes than asked, so it is called until the run is full.
    while (done < bytes) {
        const ssize_t got = ::pread(fd.get(), out + done, bytes - done, offset);
        if (got <= 0) {
            // A file cut short since it was put in the drive: the rest is silence, and the
            // caller learns that the disc can no longer be read as it was.
            std::memset(out + done, 0, bytes - done);
            return false;
        }
        done += static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

bool ImageAudioSource::ReadFrames(DiscFrame first, int count, uint8_t* out) {
    bool ok = true;
    while (count > 0) {
        // The segment holding `first`, or the gap before the next one.
        const auto next = std::upper_bound(
            segments_.begin(), segments_.end(), first,
            [](DiscFrame frame, const ImageSegment& segment) { return frame < segment.start; });
        int run = count;
        if (next != segments_.begin() && first < std::prev(next)->start + std::prev(next)->count) {
            const ImageSegment& segment = *std::prev(next);
            run = std::min(count, segment.start + segment.count - first);
            // ReadSegment is called before `ok` is tested, so a failed segment still lets the
            // later ones be read while the result stays false.
            ok = ReadSegment(segment, first, run, out) && ok;
        } else {
            // Past the last segment, the whole remaining count is silence.
            if (next != segments_.end()) {
                run = std::min(count, next->start - first);
            }
            std::memset(out, 0, static_cast<size_t>(run) * kBytesPerFrame);
        }
        first += run;
        count -= run;
        out += static_cast<size_t>(run) * kBytesPerFrame;
    }
    return ok;
}
