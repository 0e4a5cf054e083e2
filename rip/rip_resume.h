#pragma once
// A rip stopped part-way (a signal, Cancel, a power cut) is continued by the next rip of the same
// disc into the same folder, instead of a second folder "TITLE (2)" beside it: the part file the
// stop left is removed, and each finished FLAC file that still decodes whole is kept as it is. An
// Opus file cannot give back the sums of the audio that was read (its audio is not the same
// samples), so its track is read and saved again; the folder is still the one continued.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "rip/track_writer.h"

// True when `folder` holds an unfinished rip of the disc whose MusicBrainz id is `discId` in
// `format`: no sheet (a whole rip writes it last), only files of that format, part files and a
// log, every such file tagged with `discId` and the log (when there is one) naming it. A rip in
// the other format is not continued: its files stay as they are, and the new rip goes beside.
bool IsUnfinishedRipOf(const std::filesystem::path& folder, const std::string& discId,
                       RipFormat format = RipFormat::Flac);

// Removes the hidden ".NAME.part" files in `folder`: what a rip ended by a power cut left.
void RemovePartFiles(const std::filesystem::path& folder);

struct KeptFileSums {
    uint32_t crc32 = 0, accurateRipV1 = 0, accurateRipV2 = 0;
};

// The sums of the finished file `file` when it decodes whole to `samples` stereo samples; nothing
// when it is damaged, shorter or longer (then it is saved again). `decoded`, when given, sees the
// audio as it is decoded (the loudness of a kept track is measured as a read track's is).
std::optional<KeptFileSums> VerifyKeptFile(
    const std::filesystem::path& file, uint64_t samples, bool firstTrack, bool lastTrack,
    const std::function<void(const uint8_t* pcm, size_t bytes)>& decoded = nullptr);
