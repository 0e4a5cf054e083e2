#pragma once
// Tags added to a finished FLAC file, for what is known only once a whole track (or the whole
// disc) has been read, such as its loudness. The writer leaves padding after the tags, so this
// rewrites only the head of the file in place; the audio frames are not read or moved.
#include <filesystem>
#include <string>

#include "rip/flac_track_writer.h"

// Appends `comments` to the file's Vorbis comments; false with `error` in words when the file
// cannot be read or written.
bool AddFlacComments(const std::filesystem::path& path, const VorbisComments& comments,
                     std::string& error);
