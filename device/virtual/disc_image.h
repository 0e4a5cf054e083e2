#pragma once
// A disc made of a CUE sheet and its audio files: the table of contents a drive would report, and
// where each of the disc's frames comes from. The disc's frames run through the FILEs in sheet
// order (plus the silent PREGAP and POSTGAP frames that are in no file), after the 150-frame
// lead-in; a track runs from its INDEX 01 to the next track's INDEX 01.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/cd_drive.h"

struct ImageSegment {
    DiscFrame start = 0;  // first disc frame
    DiscFrame count = 0;
    int file = -1;            // into DiscImage::audioFiles; -1: silence (gaps, data tracks)
    uint64_t byteOffset = 0;  // of the first frame in the file
};

struct ImageFile {
    std::filesystem::path path;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds; with the size, tells that the file was changed
};

// How an audio file holds its frames: raw (BINARY, and WAVE after its header) or FLAC, whose
// frames are counted as if it were raw PCM from offset 0.
enum class ImageFileFormat { Raw, Flac };

struct DiscImage {
    std::filesystem::path cuePath;
    DiscToc toc;
    std::vector<ImageSegment> segments;  // in disc order, without overlaps
    std::vector<std::filesystem::path> audioFiles;
    std::vector<ImageFileFormat> audioFormats;  // one per audio file
    // Where each track's pregap begins on the disc (its INDEX 00, or its PREGAP silence); its
    // start when it has none. One per track of `toc`.
    std::vector<DiscFrame> pregapStarts;
    std::vector<ImageFile> files;  // the sheet itself first, then the audio files, as loaded
};

struct DiscImageResult {
    std::optional<DiscImage> image;
    std::string error;  // why the image cannot be put in the drive
};

DiscImageResult LoadDiscImage(const std::filesystem::path& cuePath);

// The size and time of a file now; nullopt when it cannot be seen.
std::optional<ImageFile> StampFile(const std::filesystem::path& path);
// True while every file of the image is where it was and unchanged.
bool ImageFilesUnchanged(const DiscImage& image);
