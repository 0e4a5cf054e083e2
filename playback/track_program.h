#pragma once
// The track program: up to 50 tracks of the disc in the drive in the order the player plays
// them, with the dialog's working copy of the disc's songs. Entry i (1..programCount) is element
// i - 1 of the program arrays; track k (1..trackCount) is element k - 1 of songs and songTitles.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/track_times.h"
#include "library/disc_record.h"
#include "playback/program_entries.h"

class RandomGenerator;

constexpr int kMaxProgramEntries = 50;
// A program entry's text is cut to this; the lists' item texts to kProgramItemWidth.
constexpr std::size_t kProgramTitleWidth = 50;
constexpr std::size_t kProgramItemWidth = 54;

using ProgramTitles = std::array<std::string, kMaxProgramEntries>;

class TrackProgram : public ProgramEntries {
  public:
    uint8_t trackCount = 0;
    SongTable songs{};
    ProgramTitles songTitles{};
    ProgramTitles programTitles{};
    std::array<int16_t, kMaxProgramEntries> programTracks{};
    std::array<int32_t, kMaxProgramEntries> programSeconds{};
    int16_t programCount = 0;
    int16_t position = 0;

    // Entries outside 1..50 read as track 0 and 0 seconds.
    int16_t ProgramTrack(int entry) const override;
    int ProgramSeconds(int entry) const override;
    int ProgramCount() const override { return programCount; }
    int ProgramPosition() const override { return position; }
    void SetProgramPosition(int value) override { position = static_cast<int16_t>(value); }
    // Zero-fills the whole record.
    void ClearProgram() override;
};

// The track number at the front of a list text ("12. Title"): the text before the first "."
// without blanks around it, read as a decimal number; 1 when that is not a track number 1..50.
int16_t TrackNumberOfText(const std::string& text);

// The Available list's item of track k: "k. " and the title, cut to the item width.
std::string AvailableItemText(int track, const std::string& songTitle);
// The review window's item of entry i: "i- " and the entry's text, cut to the item width.
std::string ReviewItemText(int entry, const std::string& programTitle);

// The whole-second length of `track` as the drive reports it; 0 for a track off the table.
int32_t TrackSeconds(const TrackTable& table, int track);

// Makes `texts` (Current Program items in play order, at most 50) the program: each gives its
// entry's track and title, the track's length comes from `table`. Slots after the last entry are
// emptied, so that a longer program shuffled earlier leaves nothing behind.
void SetProgramFromTexts(TrackProgram& program, const std::vector<std::string>& texts,
                         const TrackTable& table);

// The disc record's saved program as the program in force: the record zero-filled first, then one
// entry per non-zero slot, in slot order, titled "k. " and the record's song title. Slots naming a
// track that is not on the disc (a damaged record) are left out. False when no entry is left.
bool LoadSavedProgram(TrackProgram& program, const DiscRecord& record, const TrackTable& table,
                      int tracksOnDisc);

// Writes all 50 slots of the program into the record and marks it as holding one.
void SaveProgramInto(const TrackProgram& program, DiscRecord& record);

// The Available items (0-based, all tracks in order) that Shuffle takes, in the order it takes
// them: each draw Random(trackCount), drawn again while it repeats an earlier choice.
std::vector<int> ShuffleOrder(int trackCount, RandomGenerator& random);
