#include "rip_scan/rip_disc.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "device/cd_drive.h"
#include "device/virtual/cue_sheet.h"
#include "device/virtual/cue_text.h"
#include "device/virtual/disc_image.h"
#include "library/windows1252.h"
#include "platform/core/atomic_file.h"
#include "platform/core/utf8.h"
#include "rip_scan/flac_header.h"

namespace fs = std::filesystem;

namespace {

// The sheet reader takes a text that is not UTF-8 as Latin-1; the sheets people have are written
// in Windows-1252, which differs only in 0x80..0x9F: Latin-1's control characters there are
// Windows-1252's quotes, dashes and euro sign.
std::string SheetText(const std::string& utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Decoded decoded = DecodeUtf8At(utf8, i);
        if (decoded.length == 0) {
            text += utf8[i++];
            continue;
        }
        if (decoded.c >= 0x80 && decoded.c <= 0x9F) {
            text += Windows1252ToUtf8(std::string(1, static_cast<char>(decoded.c)));
        } else {
            text.append(utf8, i, decoded.length);
        }
        i += decoded.length;
    }
    return text;
}

// REM GENRE, which the drive has no use for and so the sheet reader passes over.
std::string SheetGenre(const fs::path& sheet) {
    const FileContents contents = ReadWholeFile(sheet);
    std::vector<CueLine> lines;
    std::string ignored;
    if (contents.status != FileReadStatus::Read || !SplitCueSheet(contents.bytes, lines, ignored)) {
        return {};
    }
    for (const CueLine& line : lines) {
        if (line.words.size() >= 3 && line.words[0] == "REM" && line.words[1] == "GENRE") {
            std::string genre = line.words[2];
            for (size_t w = 3; w < line.words.size(); ++w) {
                genre += " " + line.words[w];
            }
            return SheetText(genre);
        }
        if (!line.words.empty() && (line.words[0] == "TRACK" || line.words[0] == "FILE")) {
            break;  // the disc's own lines are over
        }
    }
    return {};
}

RipDiscResult ReadSheet(const RipPlace& place) {
    DiscImageResult loaded = LoadDiscImage(place.path);
    if (!loaded.image) {
        return {std::nullopt, loaded.error};
    }
    RipDisc disc;
    disc.place = place;
    disc.toc = std::move(loaded.image->toc);
    const CdText& text = disc.toc.text;
    disc.artist = SheetText(text.discPerformer);
    disc.title = SheetText(text.discTitle);
    disc.category = SheetGenre(place.path);
    for (const std::string& song : text.trackTitles) {
        disc.songs.push_back(SheetText(song));
    }
    // What the sheet does not say, a FLAC file's tags may (a rip's sheet has no genre line).
    const std::vector<ImageFileFormat>& formats = loaded.image->audioFormats;
    const auto flac = std::find(formats.begin(), formats.end(), ImageFileFormat::Flac);
    if (flac != formats.end() &&
        (disc.artist.empty() || disc.title.empty() || disc.category.empty())) {
        std::string ignored;
        const std::optional<FlacHeader> header = ReadFlacHeader(
            loaded.image->audioFiles[static_cast<size_t>(flac - formats.begin())], ignored);
        if (header) {
            for (auto [field, tag] :
                 {std::pair{&disc.artist, "ALBUMARTIST"}, std::pair{&disc.title, "ALBUM"},
                  std::pair{&disc.category, "GENRE"}}) {
                if (field->empty()) {
                    *field = header->Tag(tag);
                }
            }
        }
    }
    return {std::move(disc), {}};
}

// The number of a TRACKNUMBER tag ("7", "07", "7/12"); -1 when it holds none.
int TrackNumberOf(const std::string& tag) {
    int number = -1;
    const auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), number);
    if (error != std::errc{} || end == tag.data() ||
        (end != tag.data() + tag.size() && *end != '/')) {
        return -1;
    }
    return number >= 0 && number <= 99 ? number : -1;
}

// A DISCNUMBER ("2", "2/3") as its number, so that "2" and "02/3" are one disc.
std::string TrackNumberOrText(const std::string& tag) {
    const int number = TrackNumberOf(tag);
    return number >= 0 ? std::to_string(number) : tag;
}

struct TrackFile {
    fs::path path;
    FlacHeader header;
    int number = -1;
};

// By TRACKNUMBER when every file has a distinct one, else by name (as found).
void PutInOrder(std::vector<TrackFile>& files) {
    std::vector<int> numbers;
    for (const TrackFile& file : files) {
        numbers.push_back(file.number);
    }
    std::sort(numbers.begin(), numbers.end());
    const bool numbered =
        numbers.front() >= 0 && std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
    if (numbered) {
        std::stable_sort(files.begin(), files.end(), [](const TrackFile& a, const TrackFile& b) {
            return a.number < b.number;
        });
    }
}

RipDiscResult ReadTrackFiles(const RipPlace& place) {
    std::vector<TrackFile> files;
    for (const fs::path& path : place.files) {
        std::string why;
        std::optional<FlacHeader> header = ReadFlacHeader(path, why);
        if (!header) {
            return {std::nullopt, "the file \"" + path.filename().string() + "\" " + why};
        }
        if (header->samples % kSamplesPerFrame != 0) {
            return {std::nullopt, "the file \"" + path.filename().string() + "\" holds " +
                                      std::to_string(header->samples) +
                                      " samples, not whole CD sectors of 588"};
        }
        const int number = TrackNumberOf(header->Tag("TRACKNUMBER"));
        files.push_back({path, std::move(*header), number});
    }
    // A folder holding the files of a set's several discs is not one disc.
    const std::string discNumber = TrackNumberOrText(files.front().header.Tag("DISCNUMBER"));
    for (const TrackFile& file : files) {
        const std::string other = TrackNumberOrText(file.header.Tag("DISCNUMBER"));
        if (other != discNumber) {
            return {std::nullopt, "its files belong to more than one disc (DISCNUMBER " +
                                      (discNumber.empty() ? "none" : discNumber) + " and " +
                                      (other.empty() ? "none" : other) +
                                      "); a folder of its own for each disc makes them readable"};
        }
    }
    PutInOrder(files);
    // Audio before track 1 (track 0, as a rip of a hidden track tags it) is track 1's pregap.
    const bool hidden = files.size() > 1 && files.front().number == 0;
    const size_t first = hidden ? 1 : 0;
    if (files.size() - first > 99) {
        return {std::nullopt, "it holds more than 99 tracks"};
    }
    RipDisc disc;
    disc.place = place;
    disc.hiddenTrack = hidden;
    for (const TrackFile& file : files) {
        disc.files.push_back(file.path);
    }
    DiscFrame at = kLeadInFrames;
    for (size_t f = 0; f < files.size(); ++f) {
        const uint64_t frames = files[f].header.samples / kSamplesPerFrame;
        if (frames > uint64_t(kLastDiscFrame) - uint64_t(at)) {
            return {std::nullopt, "its files would end past 99:59:74"};
        }
        if (f >= first) {
            TocTrack track;
            track.number = static_cast<int>(f - first) + 1;
            track.start = at;
            track.length = static_cast<DiscFrame>(frames);
            disc.toc.tracks.push_back(track);
            disc.songs.push_back(files[f].header.Tag("TITLE"));
        }
        at += static_cast<DiscFrame>(frames);
    }
    disc.toc.firstTrack = 1;
    disc.toc.lastTrack = static_cast<int>(disc.toc.tracks.size());
    disc.toc.leadOut = at;
    const auto firstTag = [&files](const char* name) {
        for (const TrackFile& file : files) {
            std::string value = file.header.Tag(name);
            if (!value.empty()) {
                return value;
            }
        }
        return std::string();
    };
    disc.artist = firstTag("ALBUMARTIST");
    if (disc.artist.empty()) {
        // Without an album artist, the artist every track names.
        const std::string artist = files[first].header.Tag("ARTIST");
        const bool shared = std::all_of(
            files.begin() + static_cast<std::ptrdiff_t>(first), files.end(),
            [&artist](const TrackFile& file) { return file.header.Tag("ARTIST") == artist; });
        disc.artist = shared ? artist : "";
    }
    disc.title = firstTag("ALBUM");
    disc.category = firstTag("GENRE");
    return {std::move(disc), {}};
}

}  // namespace

RipDiscResult ReadRipDisc(const RipPlace& place) {
    if (place.kind == RipKind::Sheet) {
        return ReadSheet(place);
    }
    if (place.files.empty()) {
        return {std::nullopt, "it holds no FLAC files"};
    }
    return ReadTrackFiles(place);
}

TrackTable TrackTableOfToc(const DiscToc& toc) {
    TrackTable table{};
    for (const TocTrack& track : toc.tracks) {
        if (track.number >= 1 && track.number <= kMaxTracks) {
            table[static_cast<size_t>(track.number)] =
                TrackTimesOfFrames(track.start, track.length);
        }
    }
    return table;
}

int TrackCountOfToc(const DiscToc& toc) {
    return static_cast<int>(toc.tracks.size());
}

namespace {

// A text as a sheet's quoted word: one line, without the quote a sheet cannot hold.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c != '"' && c != '\n' && c != '\r') {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string TrackFilesSheet(const RipDisc& disc) {
    if (disc.place.kind != RipKind::TrackFiles || disc.files.empty()) {
        return {};
    }
    std::string sheet = "PERFORMER " + Quoted(disc.artist) + "\nTITLE " + Quoted(disc.title) + "\n";
    for (size_t f = 0; f < disc.files.size(); ++f) {
        const std::string name = fs::absolute(disc.files[f]).string();
        if (name.find_first_of("\"\n\r") != std::string::npos) {
            return {};  // a name no sheet can write
        }
        sheet += "FILE \"" + name + "\" WAVE\n";
        const size_t track = disc.hiddenTrack ? std::max<size_t>(f, 1) : f + 1;
        if (!disc.hiddenTrack || f != 1) {
            char line[48];
            std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n", track);
            sheet += line;
        }
        if (track <= disc.songs.size() && (!disc.hiddenTrack || f >= 1)) {
            sheet += "    TITLE " + Quoted(disc.songs[track - 1]) + "\n";
        }
        // The hidden track's audio is track 1's pregap: its INDEX 00, before the INDEX 01 that
        // begins the next file.
        sheet += disc.hiddenTrack && f == 0 ? "    INDEX 00 00:00:00\n" : "    INDEX 01 00:00:00\n";
    }
    return sheet;
}
