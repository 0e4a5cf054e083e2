#pragma once
// A rip stopped part-way (a signal, Cancel, a power cut) is continued by the next rip of the same
// disc into the same folder, instead of a second folder "TITLE (2)" beside it: the part file the
// stop left is removed, and each finished file that still decodes whole is kept as it is.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// True when `folder` holds an unfinished rip of the disc whose MusicBrainz id is `discId`: no
// sheet (a whole rip writes it last), only FLAC files, part files and a log, every FLAC file
// tagged with `discId` and the log (when there is one) naming it.
bool IsUnfinishedRipOf(const std::filesystem::path& folder, const std::string& discId);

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
