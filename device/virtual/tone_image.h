#pragma once
// Disc images made up for tests and for the demo disc: one BIN of distinct tones, a different
// pitch for each track, and a sheet with track 1 at the BIN's start.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/cd_drive.h"

// "0:20.00,3:41.70": each track's length as minutes:seconds.frames. nullopt (with `error`) for
// anything else, a zero length, or a disc longer than a CD holds.
std::optional<std::vector<DiscFrame>> ParseTrackLengths(std::string_view text, std::string& error);

// Silence writes the same sheet and the same number of frames with every sample zero: for tests
// that never listen, it costs no synthesis.
enum class ImageSound { Tones, Silence };

// Writes OUT.cue and, beside it, OUT.bin. False with `error` when a file cannot be written.
bool WriteToneImage(const std::filesystem::path& cuePath, const std::vector<DiscFrame>& lengths,
                    std::string& error, ImageSound sound = ImageSound::Tones);

// The 16-bit sample that the tone image holds for track `track` (1-based) at sample `n` of the
// track, the same on both channels; tests compare what they hear with it.
int16_t ToneSample(int track, int64_t n);
