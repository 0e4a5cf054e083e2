/*
 * Turns the lines of a CUE sheet into a checked CueSheet. ParseCueSheet splits the bytes with
 * SplitCueSheet, then a fresh SheetReader walks the lines once and hands each keyword to a reader
 * that appends to the newest FILE or the newest TRACK. The readers share that growing sheet and a
 * flag telling whether the newest FILE has taken a TRACK or INDEX line yet, so the order of FILE,
 * TRACK and INDEX lines decides where each one lands. The first refused line stops the walk with
 * an error naming that line, and a last pass checks the final track and FILE.
 */
#include "device/virtual/cue_sheet.h"

#include <cstdio>

#include "device/virtual/cue_text.h"
#include "disc/disc_time.h"
#include "platform/core/decimal_digits.h"

namespace {

// Uppercases ASCII letters only; every other byte, including each UTF-8 byte above 0x7F, passes
// through unchanged, so keywords match in any case without altering names.
std::string Upper(std::string word) {
    for (char& c : word) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return word;
}

// Pads to two digits as sheets write track and INDEX numbers: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// Holds one sheet's state while its lines are read; Read is meant for a single call per reader,
// since it moves the sheet out at the end and nothing is reset.
class SheetReader {
  public:
    CueParseResult Read(const std::vector<CueLine>& lines);

  private:
    // Stores the reason behind the line number and returns false, so a reader can return Fail(...)
    // directly and the walk stops at the first error.
    bool Fail(const CueLine& line, const std::string& why) {
        error_ = "line " + std::to_string(line.number) + ": " + why;
        return false;
    }
    // Index of the newest FILE, -1 before any; ReadTrack refuses a track before any FILE, and
    // ReadIndex needs a track, so neither uses -1.
    int CurrentFile() const { return static_cast<int>(sheet_.files.size()) - 1; }
    bool ReadLine(const CueLine& line);
    bool ReadFile(const CueLine& line);
    bool ReadTrack(const CueLine& line);
    bool ReadIndex(const CueLine& line);
    bool ReadGap(const CueLine& line, bool pregap);
    bool ReadTime(const CueLine& line, const std::string& text, int& frames);
    bool FinishTrack(const CueLine& line);
    bool PutTrackInFile(const CueLine& line, const CueTrack& track);

    CueSheet sheet_;
    std::string error_;
    bool fileHoldsTrack_ = false;  // a TRACK or INDEX line since the last FILE line
};

// Splits the text at its first two colons and converts each part with ParseDecimalDigits, whose
// negative result marks a refused part; seconds must stay below 60 and frames below 75. For
// example "03:15:40" gives (3 × 60 + 15) × 75 + 40 = 14665 frames.
bool SheetReader::ReadTime(const CueLine& line, const std::string& text, int& frames) {
    const size_t first = text.find(':');
    // Without a first colon, second stays npos, so one test covers either missing colon.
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

// Checks the track that is ending, called at the next TRACK line and once at the end of the sheet:
// a track with only INDEX 00 when TRACK 02 arrives is refused at that TRACK line. Before any track
// there is nothing to check.
bool SheetReader::FinishTrack(const CueLine& line) {
    if (sheet_.tracks.empty()) {
        return true;
    }
    const CueTrack& track = sheet_.tracks.back();
    if (track.Find(1) == nullptr) {
        return Fail(line, "track " + std::to_string(track.number) + " has no INDEX 01");
    }
    return true;
}

// A FILE is read with one sector size, and a WAVE file holds nothing but audio: every track with
// a TRACK or INDEX line in the current FILE must agree with it.
bool SheetReader::PutTrackInFile(const CueLine& line, const CueTrack& track) {
    CueFile& file = sheet_.files.back();
    // FLAC and WAVE files carry audio only, so a MODE1/2352 track whose TRACK or INDEX line falls
    // in a WAVE FILE is refused.
    if (file.type != CueFileType::Binary && !track.audio) {
        return Fail(line, "track " + TwoDigits(track.number) + " is a data track in a " +
                              (file.type == CueFileType::Flac ? "FLAC" : "WAVE") + " file");
    }
    // A sector size of 0 means no track has claimed the FILE yet, and the first one fixes it: an
    // AUDIO track (2352) followed by a MODE1/2048 track in one BINARY file is refused.
    if (file.sectorBytes != 0 && file.sectorBytes != track.sectorBytes) {
        return Fail(line,
                    "tracks with different sector sizes share the FILE \"" + file.name + "\"");
    }
    file.sectorBytes = track.sectorBytes;
    fileHoldsTrack_ = true;
    return true;
}

bool SheetReader::ReadFile(const CueLine& line) {
    // The track before may still be waiting for its INDEX 01: rippers that append the gaps to
    // the previous file write it after this line.
    if (!sheet_.files.empty() && !fileHoldsTrack_) {
        return Fail(line, "FILE \"" + sheet_.files.back().name + "\" holds no TRACK");
    }
    // The words are the keyword, the name (already unquoted by the splitter) and the type; any
    // further words are ignored.
    if (line.words.size() < 3) {
        return Fail(line, "FILE needs a file name and a type (BINARY, WAVE or FLAC)");
    }
    CueFile file;
    file.name = line.words[1];
    // The type matches in any case, so "wave" counts as WAVE.
    const std::string type = Upper(line.words[2]);
    if (type == "BINARY") {
        file.type = CueFileType::Binary;
    } else if (type == "WAVE") {
        file.type = CueFileType::Wave;
    } else if (type == "FLAC") {
        file.type = CueFileType::Flac;
    } else {
        return Fail(line, "FILE type " + line.words[2] +
                              " cannot be played; only BINARY, WAVE and FLAC (44.1 kHz 16-bit "
                              "stereo)");
    }
    // An empty name comes from a quoted "" and is checked after the type, so a bad type is the
    // error reported first.
    if (file.name.empty()) {
        return Fail(line, "FILE has an empty name");
    }
    sheet_.files.push_back(std::move(file));
    // The new FILE must take a TRACK or INDEX line before the next FILE line or the end of the
    // sheet.
    fileHoldsTrack_ = false;
    return true;
}

bool SheetReader::ReadTrack(const CueLine& line) {
    if (sheet_.files.empty()) {
        return Fail(line, "TRACK comes before any FILE");
    }
    // The previous track must have its INDEX 01 by the time the next TRACK begins.
    if (!FinishTrack(line)) {
        return false;
    }
    if (line.words.size() < 3) {
        return Fail(line, "TRACK needs a number and a type");
    }
    CueTrack track;
    // Numbers run from 1 to 99 and rise by exactly one: after track 04 only 05 is taken, while the
    // first track may have any number in range.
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
    // The table lookup is exact, hence the uppercasing above; a result of 0 means the type is not
    // in the table.
    track.sectorBytes = SectorBytesOfTrackType(track.type);
    if (track.sectorBytes == 0) {
        return Fail(line, "unknown track type " + line.words[2]);
    }
    track.audio = track.type == "AUDIO";
    // The track belongs to the FILE current at its TRACK line; its INDEX lines may later fall in
    // other FILEs.
    track.file = CurrentFile();
    // The check runs before the push, so a refused track never enters the sheet.
    if (!PutTrackInFile(line, track)) {
        return false;
    }
    sheet_.tracks.push_back(std::move(track));
    return true;
}

bool SheetReader::ReadIndex(const CueLine& line) {
    if (sheet_.tracks.empty()) {
        return Fail(line, "INDEX outside a TRACK");
    }
    if (line.words.size() < 3) {
        return Fail(line, "INDEX needs a number and a time");
    }
    CueTrack& track = sheet_.tracks.back();
    CueIndex index;
    // INDEX numbers follow one another without gaps and the first is 00 or 01: 00, 01, 02 and 01,
    // 02 pass, while 01, 03 or a first INDEX 02 are refused.
    index.number = ParseDecimalDigits(line.words[1], 2);
    index.file = CurrentFile();
    index.line = line.number;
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
    // The place must come after the INDEX before it in this track or, for the track's first
    // INDEX, after the previous track's INDEX 01. The previous track's INDEX 02 and later do
    // not count: sheets with short gaps put them past this track's INDEX 00 or even INDEX 01,
    // and a drive plays such a disc.
    const CueIndex* before = nullptr;
    int beforeTrack = track.number;
    if (!track.indexes.empty()) {
        before = &track.indexes.back();
    } else if (sheet_.tracks.size() > 1) {
        before = sheet_.tracks[sheet_.tracks.size() - 2].Find(1);
        beforeTrack = sheet_.tracks[sheet_.tracks.size() - 2].number;
    }
    // Precedes orders by FILE first, so track 3's INDEX 00 at 00:00:00 in FILE 2 follows track 2's
    // INDEX 01 at 04:00:00 in FILE 1.
    if (before != nullptr && !Precedes(*before, index)) {
        std::string where = "INDEX " + TwoDigits(before->number) + " of track " +
                            std::to_string(beforeTrack) + " at " + MsfText(before->frame);
        // The FILE name is added only when the two INDEX points lie in different FILEs, where the
        // times alone would be misleading.
        if (before->file != index.file) {
            where += " of \"" + sheet_.files[before->file].name + "\"";
        }
        return Fail(line, "INDEX " + line.words[1] + " of track " + std::to_string(track.number) +
                              " at " + line.words[2] +
                              " does not come after the INDEX before it (" + where + ")");
    }
    // An INDEX in a FILE other than the track's own must also fit that FILE's type and sector
    // size.
    if (index.file != track.file && !PutTrackInFile(line, track)) {
        return false;
    }
    // The INDEX counts as a track line for the current FILE, so a FILE holding nothing but another
    // track's INDEX 00 is accepted.
    fileHoldsTrack_ = true;
    track.indexes.push_back(index);
    return true;
}

// A later PREGAP or POSTGAP line for the same track replaces the earlier one.
bool SheetReader::ReadGap(const CueLine& line, bool pregap) {
    const char* keyword = pregap ? "PREGAP" : "POSTGAP";
    if (sheet_.tracks.empty()) {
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
    // Keywords match in any case; words[0] always exists because the splitter keeps only lines
    // with words.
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
        // TITLE and PERFORMER before the first TRACK describe the disc, after it the newest track;
        // a later line replaces an earlier one.
        const bool inTrack = !sheet_.tracks.empty();
        std::string& field = keyword == "TITLE"
                                 ? (inTrack ? sheet_.tracks.back().title : sheet_.title)
                                 : (inTrack ? sheet_.tracks.back().performer : sheet_.performer);
        field = line.words[1];
    }
    // The codes and flags a drive reports from the subchannel; a malformed one is no reason to
    // refuse the sheet.
    if (keyword == "CATALOG" && line.words.size() >= 2) {
        sheet_.catalog = line.words[1];
    } else if (keyword == "ISRC" && line.words.size() >= 2 && !sheet_.tracks.empty()) {
        sheet_.tracks.back().isrc = line.words[1];
    } else if (keyword == "FLAGS" && !sheet_.tracks.empty()) {
        // Of all the flags, only PRE is kept.
        for (size_t w = 1; w < line.words.size(); ++w) {
            if (Upper(line.words[w]) == "PRE") {
                sheet_.tracks.back().preEmphasis = true;
            }
        }
    }
    // REM, CDTEXTFILE, SONGWRITER and the rest say nothing a drive needs.
    return true;
}

CueParseResult SheetReader::Read(const std::vector<CueLine>& lines) {
    for (const CueLine& line : lines) {
        if (!ReadLine(line)) {
            return {std::nullopt, error_};
        }
    }
    // The closing check needs a line for its message: the last line's number is used, or 1 for a
    // sheet with no lines.
    const CueLine end{lines.empty() ? 1 : lines.back().number, {}};
    if (!FinishTrack(end)) {
        return {std::nullopt, error_};
    }
    // A sheet with no lines, or only other keywords, arrives here with no track.
    if (sheet_.tracks.empty()) {
        return {std::nullopt, "the sheet has no TRACK"};
    }
    // Every earlier FILE was checked at the next FILE line; the last one is checked here.
    if (!fileHoldsTrack_) {
        return {std::nullopt, "FILE \"" + sheet_.files.back().name + "\" holds no TRACK"};
    }
    return {std::move(sheet_), {}};
}

}  // namespace

// Returns the first match; the rising numbers ReadIndex enforces keep each number in a track at
// most once.
const CueIndex* CueTrack::Find(int number) const {
    for (const CueIndex& index : indexes) {
        if (index.number == number) {
            return &index;
        }
    }
    return nullptr;
}

int CueTrack::Index(int number) const {
    const CueIndex* index = Find(number);
    return index != nullptr ? index->frame : -1;
}

// Splits the count with FrameToMsf and pads each part to two digits.
std::string MsfText(int frames) {
    const Msf msf = FrameToMsf(frames);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", msf.minutes, msf.seconds, msf.frames);
    return text;
}

// Exact, case-sensitive match against the type names, so callers pass the type uppercased.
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

// A fresh SheetReader per call, since a reader keeps the sheet and the error it has built.
CueParseResult ParseCueSheet(std::string_view bytes) {
    std::vector<CueLine> lines;
    std::string error;
    if (!SplitCueSheet(bytes, lines, error)) {
        return {std::nullopt, error};
    }
    return SheetReader().Read(lines);
}
