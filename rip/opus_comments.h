#pragma once
// The comments of an Ogg Opus file as this program writes them (opus_track_writer.h): read back,
// and added to once the whole disc has been measured. The comment header is its own packet on its
// own pages after the identification header, with zero padding after the comment list; adding
// takes from that padding, so the packet keeps its length, the pages their segment tables, and
// only those pages are written again (with their checksums). The audio is not read or moved.
//
// The comment packet (RFC 7845, little-endian):
//   OFFSET  SIZE  FIELD
//   0       8     "OpusTags"
//   8       4     vendor string length V
//   12      V     vendor string (UTF-8)
//   12+V    4     number of comments N
//   16+V    ...   N times: length L (4), then "FIELD=value" (L bytes, UTF-8)
//   ...           padding; zero bytes here are free for comments added later
// An Ogg page: "OggS", version, flags, granule position (8), stream serial (4), page number (4),
// CRC-32 (4, polynomial 0x04C11DB7, over the page with this field zero), segment count S (1),
// S lacing values; the body is their sum. A lacing value below 255 ends a packet.
#include <filesystem>
#include <optional>
#include <string>

#include "rip/track_writer.h"

// The file's comments in their order; nothing with `error` in words when it cannot be read or is
// not an Opus file.
std::optional<VorbisComments> ReadOpusComments(const std::filesystem::path& path,
                                               std::string& error);

// Appends `comments`; false with `error` in words when the file cannot be read or written, or has
// no room left for them.
bool AddOpusComments(const std::filesystem::path& path, const VorbisComments& comments,
                     std::string& error);
