/*
 * Builds a playable DiscImage from a sheet path. LoadDiscImage stamps and reads the sheet,
 * ParseCueSheet checks it, OpenAudioFiles finds each FILE and counts its frames, and LayOut walks
 * the files in order through a Layout that appends disc segments from the lead-in on, then derives
 * track starts and lengths for the table of contents. Files are addressed by their position in the
 * sheet throughout, so the AudioFile list, the sheet's FILEs and DiscImage::audioFiles share
 * indexes. The stamps taken at the end let ImageFilesUnchanged later tell whether any file has
 * changed.
 */
#include "device/virtual/disc_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "device/virtual/cue_sheet.h"
#include "device/virtual/cue_text.h"
#include "device/virtual/flac_file.h"
#include "device/virtual/wave_file.h"
#include "disc/disc_time.h"
#include "platform/core/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// FILE names written on Windows: "\" between folders, sometimes a whole "D:\..." path. Such a
// name is looked for as written and then by its base name beside the sheet.
fs::path ResolveAudioFile(const fs::path& sheetFolder, std::string name) {
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    // A drive-letter name is not tried as written, only by its base name: "C:\Rips\01.wav" is
    // looked for as 01.wav beside the sheet.
    const bool driveLetter =
        name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    const fs::path written(name);
    std::vector<fs::path> candidates;
    if (!driveLetter) {
        // A relative name is resolved from the sheet's folder, not from the working directory.
        candidates.push_back(written.is_absolute() ? written : sheetFolder / written);
    }
    if (written.has_filename()) {
        candidates.push_back(sheetFolder / written.filename());
    }
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // The error_code form turns a failure into false, so an unreadable candidate counts as
        // absent; an empty path means no candidate was found.
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

// One FILE of the sheet as found on disk: where its frames start within the file, how many whole
// frames it holds, their size, and how to read them.
struct AudioFile {
    fs::path path;
    uint64_t dataOffset = 0;
    int frames = 0;
    int sectorBytes = 2352;
    ImageFileFormat format = ImageFileFormat::Raw;
};

// Fills files in the sheet's FILE order, stopping at the first FILE that cannot be found or read.
bool OpenAudioFiles(const CueSheet& sheet, const fs::path& sheetFolder,
                    std::vector<AudioFile>& files, std::string& error) {
    for (size_t i = 0; i < sheet.files.size(); ++i) {
        const CueFile& file = sheet.files[i];
        AudioFile audio;
        audio.path = ResolveAudioFile(sheetFolder, file.name);
        if (audio.path.empty()) {
            error = "the audio file \"" + file.name + "\" is missing";
            return false;
        }
        if (file.sectorBytes > 0) {
            audio.sectorBytes = file.sectorBytes;
        }
        uint64_t bytes = 0;
        // Any WAVE or FLAC FILE whose contents look like FLAC is read as FLAC; a FILE labelled
        // FLAC whose contents do not is refused, and a BINARY FILE is never checked.
        if (file.type != CueFileType::Binary && LooksLikeFlac(audio.path)) {
            std::string why;
            const std::optional<FlacLayout> flac = ReadFlacLayout(audio.path, why);
            if (!flac) {
                error = "the audio file \"" + file.name + "\" " + why;
                return false;
            }
            audio.format = ImageFileFormat::Flac;
            // The sample count becomes the byte count the same audio would take as raw PCM, so its
            // frames are counted as for the other files.
            bytes = flac->samples * (kBytesPerFrame / kSamplesPerFrame);
        } else if (file.type == CueFileType::Flac) {
            error = "the audio file \"" + file.name + "\" is not a FLAC file";
            return false;
        } else if (file.type == CueFileType::Wave) {
            std::string why;
            const std::optional<WaveData> wave = ReadWaveLayout(audio.path, why);
            if (!wave) {
                error = "the audio file \"" + file.name + "\" " + why;
                return false;
            }
            audio.dataOffset = wave->offset;
            bytes = wave->bytes;
        } else {
            const std::optional<ImageFile> stamp = StampFile(audio.path);
            if (!stamp) {
                error = "the audio file \"" + file.name + "\" cannot be read";
                return false;
            }
            bytes = stamp->size;
        }
        // More frames than any disc holds would only overflow the arithmetic below.
        const uint64_t frames = bytes / static_cast<uint64_t>(audio.sectorBytes);
        audio.frames = static_cast<int>(std::min<uint64_t>(frames, kLastDiscFrame + 1));
        files.push_back(std::move(audio));
    }
    return true;
}

// Lays the disc out from the lead-in on, and stops growing once past the last address, so that
// no count of files or gaps can overflow it.
class Layout {
  public:
    explicit Layout(DiscImage& image) : image_(image) {}

    void Silence(DiscFrame count) { Add(count, -1, 0); }
    // A zero count adds nothing, and once the cursor is past the last address nothing more is
    // added; the last Add may overshoot by its whole count, which TooLong then reports.
    void Add(DiscFrame count, int file, uint64_t byteOffset) {
        if (count > 0 && !TooLong()) {
            image_.segments.push_back({cursor_, count, file, byteOffset});
            cursor_ += count;
        }
    }
    DiscFrame Cursor() const { return cursor_; }
    bool TooLong() const { return cursor_ > kLastDiscFrame + 1; }

  private:
    DiscImage& image_;
    // The first segment starts right after the lead-in frames.
    DiscFrame cursor_ = kLeadInFrames;
};

// A run of one file's frames and where it lies on the disc.
struct Piece {
    int file = 0;
    // to is one past the last frame of the run.
    int from = 0, to = 0;  // frames of the file
    DiscFrame disc = 0;    // of `from`
};

// Every INDEX must name a frame inside its FILE; one at or past a FILE's end is refused, citing
// the sheet's line.
bool IndexesLieInTheirFiles(const CueSheet& sheet, const std::vector<AudioFile>& files,
                            std::string& error) {
    for (const CueTrack& track : sheet.tracks) {
        // The last first: within a file it lies furthest.
        for (auto index = track.indexes.rbegin(); index != track.indexes.rend(); ++index) {
            const AudioFile& file = files[static_cast<size_t>(index->file)];
            if (index->frame >= file.frames) {
                char where[64];
                std::snprintf(where, sizeof where, "line %d: INDEX %02d of track %d at ",
                              index->line, index->number, track.number);
                error = where + MsfText(index->frame) + " lies at or past the end of \"" +
                        sheet.files[static_cast<size_t>(index->file)].name + "\" (" +
                        std::to_string(file.frames) + " frames)";
                return false;
            }
        }
    }
    return true;
}

// The files' frames in sheet order; where a track begins (its INDEX 00, else its INDEX 01), the
// previous track's POSTGAP and its own PREGAP are silence in no file. The frames from a track's
// beginning to the next one's are of its type, so a data track's read as silence.
bool LayOut(const CueSheet& sheet, const std::vector<AudioFile>& files, DiscImage& image,
            std::string& error) {
    if (!IndexesLieInTheirFiles(sheet, files, error)) {
        return false;
    }
    // next and owner carry across files: a track that begins in one file owns the frames of the
    // files after it until the next track begins.
    Layout layout(image);
    std::vector<Piece> pieces;
    std::vector<DiscFrame> trackBegins;  // where each track's INDEX 00 or PREGAP begins
    size_t next = 0;                     // the next track to begin
    size_t owner = 0;                    // the track whose frames are being laid
    // With track 1 beginning at frame 0 of file 0 and track 2's INDEX 00 at frame 1000 of it, the
    // pass lays nothing before track 1, records track 1's beginning, lays frames 0..1000 as track
    // 1's, then track 1's POSTGAP, records track 2's beginning, lays its PREGAP, then the rest of
    // the file as track 2's.
    for (size_t f = 0; f < files.size(); ++f) {
        const AudioFile& file = files[f];
        int at = 0;
        for (;;) {
            const bool begins = next < sheet.tracks.size() &&
                                sheet.tracks[next].Begin().file == static_cast<int>(f);
            const int to = begins ? sheet.tracks[next].Begin().frame : file.frames;
            if (to > at) {
                pieces.push_back({static_cast<int>(f), at, to, layout.Cursor()});
                const uint64_t offset = file.dataOffset + uint64_t(at) * uint64_t(file.sectorBytes);
                // owner starts at 0, so frames before the first track's beginning are laid as the
                // first track's.
                layout.Add(to - at, sheet.tracks[owner].audio ? static_cast<int>(f) : -1, offset);
            }
            at = to;
            if (!begins) {
                break;
            }
            if (next > 0) {
                layout.Silence(sheet.tracks[next - 1].postgapFrames);
            }
            // The beginning is recorded before the PREGAP silence, so that silence falls within
            // the track's pregap.
            trackBegins.push_back(layout.Cursor());
            layout.Silence(sheet.tracks[next].pregapFrames);
            owner = next++;
        }
    }
    // The last track's POSTGAP is laid last, so the lead-out comes after it.
    layout.Silence(sheet.tracks.back().postgapFrames);
    if (layout.TooLong()) {
        error = "the disc would end past 99:59:74";
        return false;
    }
    image.toc.leadOut = layout.Cursor();
    image.toc.firstTrack = sheet.tracks.front().number;
    image.toc.lastTrack = sheet.tracks.back().number;
    std::vector<DiscFrame> starts;
    for (const CueTrack& track : sheet.tracks) {
        // Find(1) is never null here, since the parser refuses a track without INDEX 01. The disc
        // frame comes from the piece holding that INDEX; silences belong to no piece, so a start
        // always falls on file frames.
        const CueIndex& start = *track.Find(1);
        for (const Piece& piece : pieces) {
            if (piece.file == start.file && piece.from <= start.frame && start.frame < piece.to) {
                starts.push_back(piece.disc + (start.frame - piece.from));
                break;
            }
        }
    }
    // A track whose INDEX 01 lies in no piece has no start, and the starts would then no longer
    // line up with the tracks.
    if (starts.size() != sheet.tracks.size()) {
        error = "the sheet's tracks cannot be placed on the disc";
        return false;
    }
    for (size_t t = 0; t < sheet.tracks.size(); ++t) {
        TocTrack track;
        track.number = sheet.tracks[t].number;
        track.audio = sheet.tracks[t].audio;
        if (sheet.tracks[t].preEmphasis) {
            image.toc.codes.preEmphasised.push_back(track.number);
        }
        // The ISRC list is indexed by track number minus one and grows to fit; tracks without an
        // ISRC keep empty strings.
        if (!sheet.tracks[t].isrc.empty() && track.number >= 1) {
            image.toc.codes.isrcs.resize(
                std::max<size_t>(image.toc.codes.isrcs.size(), size_t(track.number)));
            image.toc.codes.isrcs[size_t(track.number) - 1] = sheet.tracks[t].isrc;
        }
        track.start = starts[t];
        // A track runs to the next track's start or to the lead-out: starts 150 and 20000 with the
        // lead-out at 30000 give lengths 19850 and 10000.
        const DiscFrame end = t + 1 < sheet.tracks.size() ? starts[t + 1] : image.toc.leadOut;
        track.length = end - track.start;
        if (track.length <= 0) {
            error = "track " + std::to_string(track.number) + " at " + MsfText(track.start) +
                    " holds no audio";
            return false;
        }
        image.toc.tracks.push_back(track);
        // The pregap begins at the recorded beginning, or at the start if that is earlier:
        // beginning 150, a 150-frame PREGAP and INDEX 01 at file frame 0 give start 300 and pregap
        // start 150.
        image.pregapStarts.push_back(t < trackBegins.size() ? std::min(trackBegins[t], track.start)
                                                            : track.start);
    }
    return true;
}

}  // namespace

// Only regular files are stamped; st_mtim's seconds and nanoseconds are joined into a single
// count.
std::optional<ImageFile> StampFile(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    ImageFile file;
    file.path = path;
    file.size = static_cast<uint64_t>(info.st_size);
    file.modified = int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
    return file;
}

// A file that is missing or differs in size or time counts as changed; an image with no files
// counts as unchanged.
bool ImageFilesUnchanged(const DiscImage& image) {
    for (const ImageFile& file : image.files) {
        const std::optional<ImageFile> now = StampFile(file.path);
        if (!now || now->size != file.size || now->modified != file.modified) {
            return false;
        }
    }
    return true;
}

DiscImageResult LoadDiscImage(const fs::path& cuePath) {
    const std::optional<ImageFile> sheetStamp = StampFile(cuePath);
    if (!sheetStamp) {
        return {std::nullopt, "the sheet cannot be found"};
    }
    // The size comes from the stamp, so an oversized sheet is refused before it is read into
    // memory.
    if (sheetStamp->size > kMaxCueSheetBytes) {
        return {std::nullopt, "the sheet is larger than 1 MiB"};
    }
    const FileContents contents = ReadWholeFile(cuePath);
    if (contents.status != FileReadStatus::Read) {
        return {std::nullopt, "the sheet cannot be read"};
    }
    CueParseResult parsed = ParseCueSheet(contents.bytes);
    if (!parsed.sheet) {
        return {std::nullopt, parsed.error};
    }
    const CueSheet& sheet = *parsed.sheet;
    std::vector<AudioFile> files;
    std::string error;
    if (!OpenAudioFiles(sheet, cuePath.parent_path(), files, error)) {
        return {std::nullopt, error};
    }
    DiscImage image;
    image.cuePath = cuePath;
    if (!LayOut(sheet, files, image, error)) {
        return {std::nullopt, error};
    }
    // The sheet's stamp comes first, then one per audio file in FILE order, matching audioFiles
    // and audioFormats.
    image.files.push_back(*sheetStamp);
    for (const AudioFile& file : files) {
        // Each audio file is stamped again here, after its layout was read.
        const std::optional<ImageFile> stamp = StampFile(file.path);
        if (!stamp) {
            return {std::nullopt, "the audio file \"" + file.path.string() + "\" cannot be read"};
        }
        image.files.push_back(*stamp);
        image.audioFiles.push_back(file.path);
        image.audioFormats.push_back(file.format);
    }
    image.toc.codes.catalog = sheet.catalog;
    image.toc.text.discTitle = sheet.title;
    image.toc.text.discPerformer = sheet.performer;
    // Titles and performers are listed in track order, empty where the sheet gives none.
    for (const CueTrack& track : sheet.tracks) {
        image.toc.text.trackTitles.push_back(track.title);
        image.toc.text.trackPerformers.push_back(track.performer);
    }
    return {std::move(image), {}};
}
