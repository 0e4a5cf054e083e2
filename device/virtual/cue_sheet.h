#pragma once
// A CUE sheet read and checked: its FILEs in order, its TRACKs with their INDEX points (frames
// from the start of the FILE current at the INDEX line), PREGAP and POSTGAP silences, and the
// CD-TEXT titles and performers. A track's INDEX points may lie in different FILEs, as rippers
// write per-track files with the gaps appended: INDEX 00 in the previous track's file, INDEX 01 at
// the start of the next. Only what a drive cannot make sense of is refused, with a reason that
// names the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// WAVE is what rippers write for any audio file, a FLAC one too: the file's own first bytes
// tell the two apart.
enum class CueFileType { Binary, Wave, Flac };

struct CueFile {
    std::string name;  // as written, separators not yet changed
    CueFileType type = CueFileType::Binary;
    int sectorBytes = 0;  // of the tracks whose TRACK or INDEX lines it holds
};

struct CueIndex {
    int number = 0;
    int file = 0;   // into CueSheet::files: the FILE current at the INDEX line
    int frame = 0;  // from the start of that FILE
    int line = 0;   // of the sheet, for messages
};

// Where two INDEX points lie relative to each other: the FILEs follow one another on the disc.
inline bool Precedes(const CueIndex& a, const CueIndex& b) {
    return a.file != b.file ? a.file < b.file : a.frame < b.frame;
}

struct CueTrack {
    int number = 0;
    int file = 0;      // into CueSheet::files: the FILE current at the TRACK line
    std::string type;  // AUDIO, MODE1/2352, ...
    bool audio = true;
    int sectorBytes = 2352;
    int pregapFrames = 0, postgapFrames = 0;
    // Rising numbers and places; INDEX 01 always among them. Only INDEX 01 places must rise
    // from track to track; an INDEX 02 or later may reach past the next track's INDEX 00.
    std::vector<CueIndex> indexes;
    std::string title, performer;
    std::string isrc;          // its ISRC line
    bool preEmphasis = false;  // FLAGS holds PRE

    const CueIndex* Find(int number) const;  // nullptr when absent
    int Index(int number) const;             // its frame; -1 when absent
    // Where the track begins in its files: its INDEX 00 when it has one, else its INDEX 01.
    const CueIndex& Begin() const { return indexes.front(); }
};

struct CueSheet {
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks;
    std::string title, performer;
    std::string catalog;  // its CATALOG line
};

struct CueParseResult {
    std::optional<CueSheet> sheet;
    std::string error;  // why the sheet was refused
};

CueParseResult ParseCueSheet(std::string_view bytes);

// A count of frames as MM:SS:FF, as sheets and drives write times and addresses.
std::string MsfText(int frames);

// The sector size of a track type, 0 for a type no drive knows.
int SectorBytesOfTrackType(std::string_view type);
