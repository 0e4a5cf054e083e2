/*
 * Decides whether an existing album folder is a stopped rip of the same disc, clears what the stop
 * left, and checks the FLAC files it kept. IsUnfinishedRipOf walks the folder once and gives up on
 * the first entry that is not a part file, a file of the rip's format tagged with the disc id, or
 * a log naming that id. VerifyKeptFile decodes a kept FLAC file whole, passing each block to the
 * CRC-32, the AccurateRip sums and the optional callback in turn.
 */
#include "rip/rip_resume.h"

#include <FLAC/metadata.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "device/cd_drive.h"
#include "device/virtual/flac_file.h"
#include "rip/opus_comments.h"
#include "rip/rip_checksums.h"

namespace fs = std::filesystem;

namespace {

bool IsPartFile(const std::string& name) {
    // A part name has a leading dot, the ".part" suffix and at least seven characters, so ".part"
    // and "..part" themselves do not count.
    return name.size() > 6 && name.front() == '.' && name.ends_with(".part");
}

// The MUSICBRAINZ_DISCID tag of a file; empty when it has none or cannot be read.
std::string TaggedDiscId(const fs::path& file, RipFormat format) {
    if (format == RipFormat::Opus) {
        std::string error;
        const std::optional<VorbisComments> comments = ReadOpusComments(file, error);
        if (comments) {
            // The first MUSICBRAINZ_DISCID comment wins; an unreadable file gives an empty id,
            // which never equals the non-empty id sought.
            for (const auto& [field, value] : *comments) {
                if (field == "MUSICBRAINZ_DISCID") {
                    return value;
                }
            }
        }
        return {};
    }
    FLAC__StreamMetadata* tags = nullptr;
    // The tags come back as a block that FLAC__metadata_object_delete frees after the search
    // below.
    if (!FLAC__metadata_get_tags(file.c_str(), &tags) || tags == nullptr) {
        return {};
    }
    std::string id;
    const FLAC__StreamMetadata_VorbisComment& comments = tags->data.vorbis_comment;
    const std::string key = "MUSICBRAINZ_DISCID=";
    for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
        // Entries carry their length and need not end in a zero byte, so the string is built from
        // that length.
        const std::string entry(reinterpret_cast<const char*>(comments.comments[i].entry),
                                comments.comments[i].length);
        // The match is case-sensitive and needs a value after '=': an entry of only the key is
        // skipped.
        if (entry.size() > key.size() && entry.compare(0, key.size(), key) == 0) {
            id = entry.substr(key.size());
            break;
        }
    }
    FLAC__metadata_object_delete(tags);
    return id;
}

bool LogNames(const fs::path& log, const std::string& discId) {
    // A log is a few kilobytes; one much larger is not a rip's.
    constexpr std::uintmax_t kLargestLog = 1 << 20;
    std::error_code ec;
    // The size is checked before reading, so a large file is never loaded; an error getting the
    // size also rejects the log.
    if (fs::file_size(log, ec) > kLargestLog || ec) {
        return false;
    }
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The id must follow exactly this label and spacing and end its line.
    return text.find("MusicBrainz id:  " + discId + "\n") != std::string::npos;
}

}  // namespace

bool IsUnfinishedRipOf(const fs::path& folder, const std::string& discId, RipFormat format) {
    std::error_code ec;
    // Without a disc id nothing can match, so no folder is continued.
    if (discId.empty() || !fs::is_directory(folder, ec)) {
        return false;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string extension = it->path().extension().string();
        // A subfolder or any other entry that is not a regular file rejects the folder.
        if (!it->is_regular_file(ec)) {
            return false;
        }
        if (IsPartFile(name)) {
            continue;
        }
        // Files of the rip's format must carry the disc id, and any other file must be a log
        // naming it; any other extension, such as the sheet's .cue, rejects the folder.
        if (extension == RipFormatExtension(format)
                ? TaggedDiscId(it->path(), format) != discId
                : extension != ".log" || !LogNames(it->path(), discId)) {
            return false;  // a sheet (a whole rip), another disc's file, or something not a rip's
        }
    }
    // An error while listing also rejects the folder; a folder with no entries is accepted.
    return !ec;
}

void RemovePartFiles(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> parts;
    // Paths are gathered first and removed after, so the folder is not changed while it is listed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsPartFile(it->path().filename().string())) {
            parts.push_back(it->path());
        }
    }
    for (const fs::path& part : parts) {
        // A part file that cannot be removed is left; its error is not reported.
        fs::remove(part, ec);
    }
}

std::optional<KeptFileSums> VerifyKeptFile(
    const fs::path& file, uint64_t samples, bool firstTrack, bool lastTrack,
    const std::function<void(const uint8_t* pcm, size_t bytes)>& decoded) {
    std::string error;
    const std::optional<FlacLayout> layout = ReadFlacLayout(file, error);
    // The sample count in the header must match exactly, so a shorter or longer file is refused
    // before any decoding.
    if (!layout || layout->samples != samples) {
        return std::nullopt;
    }
    FlacFileReader reader(file);
    if (!reader.valid()) {
        return std::nullopt;
    }
    Crc32 crc;
    AccurateRipSums sums(samples, firstTrack, lastTrack);
    constexpr size_t kBytesPerSample = kBytesPerFrame / kSamplesPerFrame;
    std::vector<uint8_t> buffer(size_t{75} * kBytesPerFrame);  // a second at a time
    const uint64_t total = samples * kBytesPerSample;
    for (uint64_t at = 0; at < total;) {
        const size_t bytes = static_cast<size_t>(std::min<uint64_t>(buffer.size(), total - at));
        // A failed read anywhere discards every sum; the track is then saved again.
        if (!reader.Read(at, bytes, buffer.data())) {
            return std::nullopt;
        }
        crc.Add(buffer.data(), bytes);
        sums.Add(buffer.data(), bytes);
        if (decoded) {
            decoded(buffer.data(), bytes);
        }
        at += bytes;
    }
    return KeptFileSums{crc.Value(), sums.V1(), sums.V2()};
}
