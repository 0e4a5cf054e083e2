/*
 * Holds and converts the track program: list texts become entries, a disc record's saved program
 * is loaded into the program or written back, and Shuffle gets its draw order. Program entries are
 * 1-based for callers and 0-based in the arrays, while the track table is indexed by the track
 * number itself.
 */
#include "playback/track_program.h"

#include <algorithm>

#include "library/library_text.h"
#include "library/record_texts.h"
#include "library/track_sums.h"
#include "library/utf8_text.h"
#include "platform/core/decimal_digits.h"
#include "platform/core/random_generator.h"

namespace {

bool IsEntry(int entry) {
    return entry >= 1 && entry <= kMaxProgramEntries;
}

// Track numbers have at most two digits; a third would already be off any disc.
constexpr std::size_t kTrackDigits = 2;

}  // namespace

int16_t TrackProgram::ProgramTrack(int entry) const {
    return IsEntry(entry) ? programTracks[entry - 1] : 0;
}

int TrackProgram::ProgramSeconds(int entry) const {
    return IsEntry(entry) ? programSeconds[entry - 1] : 0;
}

void TrackProgram::ClearProgram() {
    trackCount = 0;
    songs = {};
    songTitles = {};
    programTitles = {};
    programTracks = {};
    programSeconds = {};
    programCount = 0;
    position = 0;
}

int16_t TrackNumberOfText(const std::string& text) {
    // Without a ".", find gives npos and the whole text is taken; "12. Title" yields "12".
    const std::string number = TrimBlanks(text.substr(0, text.find('.')));
    const int track = ParseDecimalDigits(number, kTrackDigits);
    return static_cast<int16_t>(track >= 1 && track <= kMaxTracks ? track : 1);
}

std::string AvailableItemText(int track, const std::string& songTitle) {
    return CutToCharacters(std::to_string(track) + ". " + songTitle, kProgramItemWidth);
}

std::string ReviewItemText(int entry, const std::string& programTitle) {
    return CutToCharacters(std::to_string(entry) + "- " + programTitle, kProgramItemWidth);
}

int32_t TrackSeconds(const TrackTable& table, int track) {
    if (track < 1 || track > kMaxTracks) {
        return 0;
    }
    // The table is indexed by track number, so track 1 is table[1].
    const TrackTimes& t = table[track];
    return RoundedSeconds(track, t.lengthMin, t.lengthSec, t.lengthFrame);
}

void SetProgramFromTexts(TrackProgram& program, const std::vector<std::string>& texts,
                         const TrackTable& table) {
    const int count = std::min<int>(static_cast<int>(texts.size()), kMaxProgramEntries);
    // Every slot is visited: with 3 texts, slots 0 to 2 are filled and 3 to 49 cleared,
    // programCount becomes 3, and position is left as it was.
    for (int i = 0; i < kMaxProgramEntries; ++i) {
        if (i < count) {
            const int16_t track = TrackNumberOfText(texts[i]);
            program.programTracks[i] = track;
            program.programTitles[i] = CutToCharacters(texts[i], kProgramTitleWidth);
            program.programSeconds[i] = TrackSeconds(table, track);
        } else {
            program.programTracks[i] = 0;
            program.programTitles[i].clear();
            program.programSeconds[i] = 0;
        }
    }
    program.programCount = static_cast<int16_t>(count);
}

bool LoadSavedProgram(TrackProgram& program, const DiscRecord& record, const TrackTable& table,
                      int tracksOnDisc) {
    constexpr std::size_t kNumberWidth = 4;  // "12. " at most
    // Clearing first also zeroes position, songs and songTitles, not only the entries.
    program.ClearProgram();
    const int tracks = std::clamp(tracksOnDisc, 0, kMaxTracks);
    int count = 0;
    for (const uint16_t slot : record.savedProgram) {
        // Entries are packed: slots holding 3, 0, 5 give entries 3 and 5 at indices 0 and 1, with
        // a count of 2.
        if (slot == 0 || slot > tracks) {
            continue;
        }
        const int track = slot;
        program.programTracks[count] = static_cast<int16_t>(track);
        program.programTitles[count] =
            CutToCharacters((std::to_string(track) + ". ").substr(0, kNumberWidth) +
                                ShownText(record, SongField(track)),
                            kProgramTitleWidth);
        program.programSeconds[count] = TrackSeconds(table, track);
        ++count;
    }
    program.programCount = static_cast<int16_t>(count);
    return count > 0;
}

void SaveProgramInto(const TrackProgram& program, DiscRecord& record) {
    for (int i = 0; i < kMaxProgramEntries; ++i) {
        record.savedProgram[i] =
            static_cast<uint16_t>(std::max<int16_t>(program.programTracks[i], 0));
    }
    record.hasSavedProgram = 1;
}

std::vector<int> ShuffleOrder(int trackCount, RandomGenerator& random) {
    // A count of 0 or less gives an empty order.
    const int n = std::clamp(trackCount, 0, kMaxTracks);
    std::vector<int> chosen;
    chosen.reserve(n);
    for (int i = 0; i < n; ++i) {
        int r = 0;
        do {
            // A draw that repeats a chosen item is drawn again, so the result holds n different
            // values; with n 3, draws 2, 2, 0, 1 give 2, 0, 1.
            r = static_cast<int>(random.Random(static_cast<uint32_t>(n)));
        } while (std::find(chosen.begin(), chosen.end(), r) != chosen.end());
        chosen.push_back(r);
    }
    return chosen;
}
