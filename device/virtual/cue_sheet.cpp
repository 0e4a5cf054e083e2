#include "device/virtual/cue_sheet.h"

#include "device/virtual/cue_text.h"
#include "device/virtual/decimal_digits.h"
#include "device/virtual/libcue_check.h"

namespace {

std::string Upper(std::string word) {
    for (char& c : word) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return word;
}

class SheetReader {
  public:
    CueParseResult Read(const std::vector<CueLine>& lines);

  private:
    bool Fail(const CueLine& line, const std::string& why) {
        error_ = "line " + std::to_string(line.number) + ": " + why;
        return false;
    }
    bool ReadLine(const CueLine& line);
    bool ReadFile(const CueLine& line);
    bool ReadTrack(const CueLine& line);
    bool ReadIndex(const CueLine& line);
    bool ReadGap(const CueLine& line, bool pregap);
    bool ReadTime(const CueLine& line, const std::string& text, int& frames);
    bool FinishTrack(const CueLine& line);

    CueSheet sheet_;
    std::string error_;
    int lastFrameInFile_ = -1;  // INDEX times rise through a FILE
};

bool SheetReader::ReadTime(const CueLine& line, const std::string& text, int& frames) {
    const size_t first = text.find(':');
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) {
        return Fail(line, "\"" + text + "\" is not a time MM:SS:FF");
    }
    const int minutes = ParseDecimalDigits(std::string_view(text).substr(0, first), 4);
    const int seconds =
        ParseDecimalDigits(std::string_view(text).substr(first + 1, second - first - 1), 2);
    const int frame = ParseDecimalDigits(std::string_view(text).substr(second + 1), 2);
    if (minutes < 0 || seconds < 0 || frame < 0) {
        return Fail(line, "\"" + text + "\" is not a time MM:SS:FF");
    }
    if (seconds >= 60) {
        return Fail(line, "\"" + text + "\" has " + std::to_string(seconds) +
                              " seconds; a minute has 60 (00..59)");
    }
    if (frame >= 75) {
        return Fail(line, "\"" + text + "\" has " + std::to_string(frame) +
                              " frames; a second has 75 (00..74)");
    }
    frames = (minutes * 60 + seconds) * 75 + frame;
    return true;
}

bool SheetReader::FinishTrack(const CueLine& line) {
    if (sheet_.tracks.empty()) {
        return true;
    }
    const CueTrack& track = sheet_.tracks.back();
    if (track.Index(1) < 0) {
        return Fail(line, "track " + std::to_string(track.number) + " has no INDEX 01");
    }
    return true;
}

bool SheetReader::ReadFile(const CueLine& line) {
    if (!FinishTrack(line)) {
        return false;
    }
    if (!sheet_.files.empty() &&
        (sheet_.tracks.empty() || sheet_.tracks.back().file != int(sheet_.files.size()) - 1)) {
        return Fail(line, "FILE \"" + sheet_.files.back().name + "\" holds no TRACK");
    }
    if (line.words.size() < 3) {
        return Fail(line, "FILE needs a file name and a type (BINARY or WAVE)");
    }
    CueFile file;
    file.name = line.words[1];
    const std::string type = Upper(line.words[2]);
    if (type == "BINARY") {
        file.type = CueFileType::Binary;
    } else if (type == "WAVE") {
        file.type = CueFileType::Wave;
    } else {
        return Fail(line, "FILE type " + line.words[2] +
                              " cannot be played; only BINARY and WAVE (44.1 kHz 16-bit stereo)");
    }
    if (file.name.empty()) {
        return Fail(line, "FILE has an empty name");
    }
    sheet_.files.push_back(std::move(file));
    lastFrameInFile_ = -1;
    return true;
}

bool SheetReader::ReadTrack(const CueLine& line) {
    if (sheet_.files.empty()) {
        return Fail(line, "TRACK comes before any FILE");
    }
    if (!FinishTrack(line)) {
        return false;
    }
    if (line.words.size() < 3) {
        return Fail(line, "TRACK needs a number and a type");
    }
    CueTrack track;
    track.number = ParseDecimalDigits(line.words[1], 2);
    if (track.number < 1 || track.number > 99) {
        return Fail(line, "track number " + line.words[1] + " is not within 1..99");
    }
    if (!sheet_.tracks.empty() && track.number != sheet_.tracks.back().number + 1) {
        return Fail(line, "track " + line.words[1] + " follows track " +
                              std::to_string(sheet_.tracks.back().number) +
                              "; track numbers must rise by one");
    }
    track.type = Upper(line.words[2]);
    track.sectorBytes = SectorBytesOfTrackType(track.type);
    if (track.sectorBytes == 0) {
        return Fail(line, "unknown track type " + line.words[2]);
    }
    track.audio = track.type == "AUDIO";
    track.file = static_cast<int>(sheet_.files.size()) - 1;
    if (sheet_.files.back().type == CueFileType::Wave && !track.audio) {
        return Fail(line, "track " + line.words[1] + " is a data track in a WAVE file");
    }
    for (const CueTrack& other : sheet_.tracks) {
        if (other.file == track.file && other.sectorBytes != track.sectorBytes) {
            return Fail(line, "tracks with different sector sizes share the FILE \"" +
                                  sheet_.files.back().name + "\"");
        }
    }
    sheet_.tracks.push_back(std::move(track));
    return true;
}

bool SheetReader::ReadIndex(const CueLine& line) {
    if (sheet_.tracks.empty() || sheet_.tracks.back().file != int(sheet_.files.size()) - 1) {
        return Fail(line, "INDEX outside a TRACK");
    }
    if (line.words.size() < 3) {
        return Fail(line, "INDEX needs a number and a time");
    }
    CueTrack& track = sheet_.tracks.back();
    CueIndex index;
    index.number = ParseDecimalDigits(line.words[1], 2);
    if (index.number < 0) {
        return Fail(line, "INDEX number " + line.words[1] + " is not within 00..99");
    }
    if (!track.indexes.empty() && index.number != track.indexes.back().number + 1) {
        return Fail(line, "INDEX " + line.words[1] + " of track " + std::to_string(track.number) +
                              " is out of order");
    }
    if (track.indexes.empty() && index.number > 1) {
        return Fail(line, "INDEX " + line.words[1] + " of track " + std::to_string(track.number) +
                              " comes before its INDEX 01");
    }
    if (!ReadTime(line, line.words[2], index.frame)) {
        return false;
    }
    if (index.frame <= lastFrameInFile_) {
        return Fail(line, "INDEX " + line.words[1] + " of track " + std::to_string(track.number) +
                              " at " + line.words[2] + " does not come after the INDEX before it");
    }
    lastFrameInFile_ = index.frame;
    track.indexes.push_back(index);
    return true;
}

bool SheetReader::ReadGap(const CueLine& line, bool pregap) {
    const char* keyword = pregap ? "PREGAP" : "POSTGAP";
    if (sheet_.tracks.empty() || sheet_.tracks.back().file != int(sheet_.files.size()) - 1) {
        return Fail(line, std::string(keyword) + " outside a TRACK");
    }
    if (line.words.size() < 2) {
        return Fail(line, std::string(keyword) + " needs a time");
    }
    int frames = 0;
    if (!ReadTime(line, line.words[1], frames)) {
        return false;
    }
    (pregap ? sheet_.tracks.back().pregapFrames : sheet_.tracks.back().postgapFrames) = frames;
    return true;
}

bool SheetReader::ReadLine(const CueLine& line) {
    const std::string keyword = Upper(line.words[0]);
    if (keyword == "FILE") {
        return ReadFile(line);
    }
    if (keyword == "TRACK") {
        return ReadTrack(line);
    }
    if (keyword == "INDEX") {
        return ReadIndex(line);
    }
    if (keyword == "PREGAP" || keyword == "POSTGAP") {
        return ReadGap(line, keyword == "PREGAP");
    }
    if ((keyword == "TITLE" || keyword == "PERFORMER") && line.words.size() >= 2) {
        const bool inTrack = !sheet_.tracks.empty();
        std::string& field = keyword == "TITLE"
                                 ? (inTrack ? sheet_.tracks.back().title : sheet_.title)
                                 : (inTrack ? sheet_.tracks.back().performer : sheet_.performer);
        field = line.words[1];
    }
    // CATALOG, ISRC, FLAGS, REM, CDTEXTFILE, SONGWRITER and the rest say nothing a drive needs.
    return true;
}

CueParseResult SheetReader::Read(const std::vector<CueLine>& lines) {
    for (const CueLine& line : lines) {
        if (!ReadLine(line)) {
            return {std::nullopt, error_};
        }
    }
    const CueLine end{lines.empty() ? 1 : lines.back().number, {}};
    if (!FinishTrack(end)) {
        return {std::nullopt, error_};
    }
    if (sheet_.tracks.empty()) {
        return {std::nullopt, "the sheet has no TRACK"};
    }
    if (sheet_.tracks.back().file != int(sheet_.files.size()) - 1) {
        return {std::nullopt, "FILE \"" + sheet_.files.back().name + "\" holds no TRACK"};
    }
    return {std::move(sheet_), {}};
}

}  // namespace

int CueTrack::Index(int number) const {
    for (const CueIndex& index : indexes) {
        if (index.number == number) {
            return index.frame;
        }
    }
    return -1;
}

int SectorBytesOfTrackType(std::string_view type) {
    struct Kind {
        std::string_view type;
        int bytes;
    };
    constexpr Kind kKinds[] = {{"AUDIO", 2352},      {"MODE1/2048", 2048}, {"MODE1/2352", 2352},
                               {"MODE2/2048", 2048}, {"MODE2/2324", 2324}, {"MODE2/2336", 2336},
                               {"MODE2/2352", 2352}, {"CDI/2336", 2336},   {"CDI/2352", 2352}};
    for (const Kind& kind : kKinds) {
        if (kind.type == type) {
            return kind.bytes;
        }
    }
    return 0;
}

CueParseResult ParseCueSheet(std::string_view bytes) {
    std::vector<CueLine> lines;
    std::string error;
    if (!SplitCueSheet(bytes, lines, error)) {
        return {std::nullopt, error};
    }
    CueParseResult result = SheetReader().Read(lines);
    if (result.sheet && !CheckWithLibcue(*result.sheet, error)) {
        return {std::nullopt, error};
    }
    return result;
}
