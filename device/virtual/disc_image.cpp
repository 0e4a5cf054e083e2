#include "device/virtual/disc_image.h"

#include <sys/stat.h>

#include "device/virtual/cue_sheet.h"
#include "device/virtual/cue_text.h"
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
    const bool driveLetter =
        name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    const fs::path written(name);
    std::vector<fs::path> candidates;
    if (!driveLetter) {
        candidates.push_back(written.is_absolute() ? written : sheetFolder / written);
    }
    if (written.has_filename()) {
        candidates.push_back(sheetFolder / written.filename());
    }
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

struct AudioFile {
    fs::path path;
    uint64_t dataOffset = 0;
    int frames = 0;
    int sectorBytes = 2352;
};

std::string Msf(DiscFrame frame) {
    const ::Msf msf = FrameToMsf(frame);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", msf.minutes, msf.seconds, msf.frames);
    return text;
}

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
        for (const CueTrack& track : sheet.tracks) {
            if (track.file == static_cast<int>(i)) {
                audio.sectorBytes = track.sectorBytes;
                break;
            }
        }
        uint64_t bytes = 0;
        if (file.type == CueFileType::Wave) {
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

class Layout {
  public:
    explicit Layout(DiscImage& image) : image_(image) {}

    void Silence(DiscFrame count) { Add(count, -1, 0); }
    void Add(DiscFrame count, int file, uint64_t byteOffset) {
        if (count > 0) {
            image_.segments.push_back({cursor_, count, file, byteOffset});
            cursor_ += count;
        }
    }
    DiscFrame Cursor() const { return cursor_; }

  private:
    DiscImage& image_;
    DiscFrame cursor_ = kLeadInFrames;
};

bool LayOut(const CueSheet& sheet, const std::vector<AudioFile>& files, DiscImage& image,
            std::string& error) {
    Layout layout(image);
    std::vector<DiscFrame> starts(sheet.tracks.size());
    for (size_t f = 0; f < files.size(); ++f) {
        const AudioFile& file = files[f];
        std::vector<size_t> tracks;
        for (size_t t = 0; t < sheet.tracks.size(); ++t) {
            if (sheet.tracks[t].file == static_cast<int>(f)) {
                tracks.push_back(t);
            }
        }
        const auto piece = [&](int from, int to, bool audio) {
            const uint64_t offset = file.dataOffset + uint64_t(from) * uint64_t(file.sectorBytes);
            layout.Add(to - from, audio ? static_cast<int>(f) : -1, offset);
        };
        const int firstIndex = sheet.tracks[tracks.front()].FirstIndexFrame();
        // Frames before the file's first INDEX belong to the track before (or the lead-in).
        piece(0, std::min(firstIndex, file.frames), sheet.tracks[tracks.front()].audio);
        for (size_t k = 0; k < tracks.size(); ++k) {
            const CueTrack& track = sheet.tracks[tracks[k]];
            const int last = track.indexes.back().frame;
            if (last >= file.frames) {
                error = "INDEX " + std::to_string(track.indexes.back().number) + " of track " +
                        std::to_string(track.number) + " lies at or past the end of \"" +
                        sheet.files[f].name + "\"";
                return false;
            }
            layout.Silence(track.pregapFrames);
            const int from = track.FirstIndexFrame();
            const int to =
                k + 1 < tracks.size() ? sheet.tracks[tracks[k + 1]].FirstIndexFrame() : file.frames;
            starts[tracks[k]] = layout.Cursor() + (track.Index(1) - from);
            piece(from, to, track.audio);
            layout.Silence(track.postgapFrames);
            if (layout.Cursor() > kLastDiscFrame + 1) {
                error = "the disc would end past 99:59:74";
                return false;
            }
        }
    }
    image.toc.leadOut = layout.Cursor();
    image.toc.firstTrack = sheet.tracks.front().number;
    image.toc.lastTrack = sheet.tracks.back().number;
    for (size_t t = 0; t < sheet.tracks.size(); ++t) {
        TocTrack track;
        track.number = sheet.tracks[t].number;
        track.audio = sheet.tracks[t].audio;
        track.start = starts[t];
        const DiscFrame end = t + 1 < sheet.tracks.size() ? starts[t + 1] : image.toc.leadOut;
        track.length = end - track.start;
        if (track.length <= 0) {
            error = "track " + std::to_string(track.number) + " at " + Msf(track.start) +
                    " holds no audio";
            return false;
        }
        image.toc.tracks.push_back(track);
    }
    return true;
}

}  // namespace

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
    image.files.push_back(*sheetStamp);
    for (const AudioFile& file : files) {
        const std::optional<ImageFile> stamp = StampFile(file.path);
        if (!stamp) {
            return {std::nullopt, "the audio file \"" + file.path.string() + "\" cannot be read"};
        }
        image.files.push_back(*stamp);
        image.audioFiles.push_back(file.path);
    }
    image.toc.text.discTitle = sheet.title;
    image.toc.text.discPerformer = sheet.performer;
    for (const CueTrack& track : sheet.tracks) {
        image.toc.text.trackTitles.push_back(track.title);
        image.toc.text.trackPerformers.push_back(track.performer);
    }
    return {std::move(image), {}};
}
