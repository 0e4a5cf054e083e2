#pragma once
// A CUE sheet read and checked: its FILEs in order, its TRACKs with their INDEX points (frames
// from the start of their FILE), PREGAP and POSTGAP silences, and the CD-TEXT titles and
// performers. Everything a drive cannot make sense of is refused with a reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CueFileType { Binary, Wave };

struct CueFile {
    std::string name;  // as written, separators not yet changed
    CueFileType type = CueFileType::Binary;
};

struct CueIndex {
    int number = 0;
    int frame = 0;  // from the start of the FILE
};

struct CueTrack {
    int number = 0;
    int file = 0;      // into CueSheet::files
    std::string type;  // AUDIO, MODE1/2352, ...
    bool audio = true;
    int sectorBytes = 2352;
    int pregapFrames = 0, postgapFrames = 0;
    std::vector<CueIndex> indexes;  // rising numbers; INDEX 01 always among them
    std::string title, performer;

    int Index(int number) const;  // -1 when absent
    int FirstIndexFrame() const { return indexes.front().frame; }
};

struct CueSheet {
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks;
    std::string title, performer;
};

struct CueParseResult {
    std::optional<CueSheet> sheet;
    std::string error;  // why the sheet was refused
};

CueParseResult ParseCueSheet(std::string_view bytes);

// The sector size of a track type, 0 for a type no drive knows.
int SectorBytesOfTrackType(std::string_view type);
