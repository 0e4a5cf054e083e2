#include "library/import_disc_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "library/disc_facts_text.h"
#include "library/disc_keys.h"
#include "library/import_input.h"
#include "library/import_text_fidelity.h"
#include "library/library_export.h"
#include "library/library_text.h"
#include "library/record_check.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"

namespace {

constexpr int kLargestTimeValue = 32767;  // the 16-bit fields of a song's times
constexpr int kLongestSongMinutes = 99;   // as the library's check wants

// The lines of an import, one read ahead, so that a disc's reader can ask whether another follows
// without holding more than two lines of the input.
class LineSource {
  public:
    explicit LineSource(ImportInput& input) : input_(input) {}

    bool More() {
        ReadAhead();
        return hasAhead_;
    }
    bool AheadIsEmpty() {
        ReadAhead();
        return hasAhead_ && ahead_.empty();
    }
    // The number the next line has (past the end: the line after the last).
    int NextLineNumber() {
        ReadAhead();
        return hasAhead_ ? aheadNumber_ : input_.LineNumber() + 1;
    }
    // The next line; More() must be true.
    const std::string& Next() {
        ReadAhead();
        readAhead_ = false;
        hasAhead_ = false;
        last_.swap(ahead_);
        lastTooLong_ = aheadTooLong_;
        lastNumber_ = aheadNumber_;
        return last_;
    }
    // The next line; More() must be true.
    const std::string& Ahead() {
        ReadAhead();
        return ahead_;
    }
    bool LastWasEmpty() const { return lastNumber_ > 0 && last_.empty(); }
    bool LastWasTooLong() const { return lastTooLong_; }
    bool Failed() const { return failed_; }

  private:
    void ReadAhead() {
        if (readAhead_) {
            return;
        }
        readAhead_ = true;
        const ImportInput::Result result = input_.Next(ahead_, aheadTooLong_);
        hasAhead_ = result == ImportInput::Result::line;
        failed_ = result == ImportInput::Result::failed;
        aheadNumber_ = input_.LineNumber();
    }

    ImportInput& input_;
    bool readAhead_ = false;
    bool hasAhead_ = false;
    bool aheadTooLong_ = false;
    bool failed_ = false;
    int aheadNumber_ = 0;
    std::string ahead_;
    std::string last_;
    bool lastTooLong_ = false;
    int lastNumber_ = 0;
};

std::string TrimTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::optional<int> ParseNumber(std::string_view text, int largest) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > largest) {
        return std::nullopt;
    }
    return value;
}

// "mm:ss:ff" into minutes, seconds and frames.
bool ParseTime(std::string_view text, int16_t& minutes, int16_t& seconds, int16_t& frames,
               int largestMinutes = kLargestTimeValue) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    const auto m = ParseNumber(text.substr(0, first), largestMinutes);
    const auto s = ParseNumber(text.substr(first + 1, second - first - 1), 59);
    const auto f = ParseNumber(text.substr(second + 1), kFramesPerSecond - 1);
    if (!m || !s || !f) {
        return false;
    }
    minutes = static_cast<int16_t>(*m);
    seconds = static_cast<int16_t>(*s);
    frames = static_cast<int16_t>(*f);
    return true;
}

// A cost as the export writes it: an optional minus, digits, and at most two decimals after a
// point. Exponents, hexadecimal, "inf" and "nan", which strtod would take, are refused: the record
// could not hold them as written.
bool IsPlainCost(const std::string& text) {
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digitsFrom = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    if (at == digitsFrom) {
        return false;
    }
    if (at == text.size()) {
        return true;
    }
    if (text[at] != '.') {
        return false;
    }
    const std::size_t decimals = text.size() - at - 1;
    return decimals >= 1 && decimals <= 2 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1, text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Shop,12,99" or "Shop,20,000": the note takes the figures before the comma, and the cost is
// read as 99 or 0. The export writes every cost with a decimal point, and people write a blank
// after a comma of their own, so digits on both sides of the last comma mean one cost.
bool CostSplitAtItsComma(std::string_view note, std::string_view cost) {
    const std::size_t comma = note.rfind(',');
    return comma != std::string_view::npos && AllDigits(note.substr(comma + 1)) && AllDigits(cost);
}

// The line of a disc's block (starting at `firstLine`) that holds the field a record fault
// (record_check.h) names, so that the person is sent to the field at fault; the first line for a
// fault of no one field.
int LineOfFault(const std::string& fault, int firstLine) {
    const std::pair<const char*, int> fields[] = {
        {"the category", 1}, {"the artist", 2},        {"the title", 2},
        {"the cost", 3},     {"the purchase note", 3}, {"the song count", 4},
    };
    for (const auto& [prefix, offset] : fields) {
        if (fault.starts_with(prefix)) {
            return firstLine + offset;
        }
    }
    int song = 0;
    if (std::sscanf(fault.c_str(), "song %d", &song) == 1 && song >= 1 && song <= kMaxTracks) {
        return firstLine + 4 + song;
    }
    return firstLine;
}

// Reads one disc from the next line on; on success the source is past its closing empty line.
class BlockReader {
  public:
    explicit BlockReader(LineSource& lines) : lines_(lines) {}

    // Empty when the block is sound; otherwise the reason, with problemLine set.
    std::optional<std::string> Read(ImportedDisc& disc) {
        std::optional<std::string> fault = ReadFields(disc);
        if (tooLongLine_ > 0) {
            problemLine_ = tooLongLine_;
            return "the line is longer than " + std::to_string(kLongestImportLine) + " bytes";
        }
        return fault;
    }

    int problemLine() const { return problemLine_; }

  private:
    std::optional<std::string> ReadFields(ImportedDisc& disc) {
        disc.lineNumber = LineNumber();
        DiscRecord& record = disc.record;
        disc.identityKey = TrimTrailingSpaces(Next());
        if (disc.identityKey.size() > kIdentityKeyLength) {
            return Fault("the identity key is longer than 25 characters");
        }
        if (!More()) {
            return EndFault("the disc ends before its category");
        }
        record.category = Next();
        if (CharacterCount(record.category) > kCategoryWidth) {
            return Fault("the category is longer than 15 characters");
        }
        if (!More()) {
            return EndFault("the disc ends before its artist and title");
        }
        if (!SplitArtistAndTitle(Next(), record)) {
            return Fault("expected \"artist,title\", each of at most 30 characters");
        }
        if (!More()) {
            return EndFault("the disc ends before its purchase note and cost");
        }
        const std::string purchase = Next();
        const std::size_t comma = purchase.rfind(',');
        if (comma == std::string::npos ||
            CharacterCount(purchase.substr(0, comma)) > kPurchaseNoteWidth) {
            return Fault("expected \"purchase note,cost\", the note of at most 20 characters");
        }
        record.purchaseNote = purchase.substr(0, comma);
        const std::string costText = TrimBlanks(purchase.substr(comma + 1));
        if (!IsPlainCost(costText)) {
            return Fault("the cost is not a plain decimal number with at most two decimals");
        }
        if (CostSplitAtItsComma(record.purchaseNote, costText)) {
            return Fault("the cost is written with a comma (\"" +
                         purchase.substr(purchase.rfind(',', comma - 1) + 1) +
                         "\"); write it with a decimal point and no thousands separator, as "
                         "12.99");
        }
        record.cost = std::strtod(costText.c_str(), nullptr);
        if (!More()) {
            return EndFault("the disc ends before its number of songs");
        }
        const auto songs = ParseNumber(Next(), kMaxTracks);
        if (!songs) {
            return Fault("the number of songs is not 0 to 50");
        }
        record.songCount = static_cast<uint8_t>(*songs);
        for (int k = 0; k < *songs; ++k) {
            if (!More()) {
                return EndFault("the disc ends before song " + std::to_string(k + 1));
            }
            if (!ParseSong(Next(), record.songTable[k])) {
                return Fault("expected \"title,mm:ss:ff,mm:ss:ff\" for song " +
                             std::to_string(k + 1));
            }
        }
        if (More() && !Next().empty()) {
            return Fault("expected an empty line after the last song");
        }
        MakeIdentities(disc);
        if (!IsIdentityOfSongs(disc)) {
            problemLine_ = disc.lineNumber;
            return "the identity key does not belong to the song times";
        }
        return std::nullopt;
    }

    bool More() { return lines_.More(); }
    int LineNumber() { return lines_.NextLineNumber(); }
    const std::string& Next() {
        lastLine_ = LineNumber();
        const std::string& line = lines_.Next();
        if (lines_.LastWasTooLong() && tooLongLine_ == 0) {
            tooLongLine_ = lastLine_;
        }
        return line;
    }
    // A fault of the line just read.
    std::string Fault(std::string reason) {
        problemLine_ = lastLine_;
        return reason;
    }
    // The text ended where the disc needed another line.
    std::string EndFault(std::string reason) {
        problemLine_ = LineNumber();
        return reason;
    }

    // Titles may hold commas, and so may artists. Texts are stored trimmed and people write a
    // blank after a comma, so the divider is the first comma with no blank beside it that leaves
    // both parts within their widths; failing that, the first comma that fits.
    static bool SplitArtistAndTitle(const std::string& line, DiscRecord& record) {
        std::size_t fallback = std::string::npos;
        for (std::size_t comma = line.find(','); comma != std::string::npos;
             comma = line.find(',', comma + 1)) {
            const std::size_t artistLength =
                CharacterCount(std::string_view(line).substr(0, comma));
            const std::size_t titleLength =
                CharacterCount(std::string_view(line).substr(comma + 1));
            if (artistLength > kArtistWidth || titleLength > kTitleWidth) {
                continue;
            }
            const bool blankBefore = comma > 0 && line[comma - 1] == ' ';
            const bool blankAfter = comma + 1 < line.size() && line[comma + 1] == ' ';
            if (!blankBefore && !blankAfter) {
                fallback = comma;
                break;
            }
            if (fallback == std::string::npos) {
                fallback = comma;
            }
        }
        if (fallback == std::string::npos) {
            return false;
        }
        record.artist = line.substr(0, fallback);
        record.title = line.substr(fallback + 1);
        return true;
    }

    // Split from the right: the title may hold commas, the times never do.
    static bool ParseSong(const std::string& line, SongEntry& song) {
        const std::size_t lengthComma = line.rfind(',');
        if (lengthComma == std::string::npos || lengthComma == 0) {
            return false;
        }
        const std::size_t startComma = line.rfind(',', lengthComma - 1);
        if (startComma == std::string::npos) {
            return false;
        }
        TrackTimes& t = song.times;
        const std::string_view text(line);
        if (!ParseTime(text.substr(startComma + 1, lengthComma - startComma - 1), t.startMin,
                       t.startSec, t.startFrame) ||
            !ParseTime(text.substr(lengthComma + 1), t.lengthMin, t.lengthSec, t.lengthFrame,
                       kLongestSongMinutes)) {
            return false;
        }
        song.songTitle = TrimTrailingSpaces(text.substr(0, startComma));
        return CharacterCount(song.songTitle) <= kSongTitleWidth;
    }

    static void MakeIdentities(ImportedDisc& disc) {
        const TrackTable table = TrackTableOf(disc.record);
        for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
            disc.identities[static_cast<std::size_t>(formula - kFirstIdentityFormula)] =
                MakeDiscIdentity(table, disc.record.songCount, formula);
        }
    }

    static bool IsIdentityOfSongs(const ImportedDisc& disc) {
        for (const std::string& identity : disc.identities) {
            if (TrimTrailingSpaces(identity) == disc.identityKey) {
                return true;
            }
        }
        return false;
    }

    LineSource& lines_;
    int lastLine_ = 0;
    int problemLine_ = 0;
    int tooLongLine_ = 0;
};

}  // namespace

std::optional<ImportProblem> FinishImportedDisc(ImportedDisc& disc) {
    SettleUnstorableTexts(disc, disc.changedTexts);
    TakeUtf8Texts(disc.record);
    // The rule every reader holds a stored record to: what it would refuse is not stored.
    const DiscRecordBytes bytes = SerializeDiscRecord(disc.record);
    if (const auto faults = DiscRecordFaults(bytes); !faults.empty()) {
        return ImportProblem{LineOfFault(faults.front(), disc.lineNumber), faults.front()};
    }
    disc.identityKey = PadWithBlanks(disc.identityKey, kIdentityKeyLength);
    disc.preparedFacts = PrepareDiscFacts(disc.record, bytes);
    return std::nullopt;
}

bool ReadImportBlocks(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                      const std::function<bool(ImportedDisc&)>& onDisc) {
    LineSource lines(input);
    DiscFacts factsOfNextDisc;
    while (lines.More()) {
        if (lines.AheadIsEmpty()) {
            lines.Next();
            continue;
        }
        if (IsDiscFactsLine(lines.Ahead())) {
            const int lineNumber = lines.NextLineNumber();
            if (!ParseDiscFactsLine(lines.Next(), factsOfNextDisc) &&
                !onProblem({lineNumber, "the disc's facts are not \"name=value\" items"})) {
                return true;
            }
            continue;
        }
        ImportedDisc disc;
        disc.record.facts = std::move(factsOfNextDisc);
        factsOfNextDisc = DiscFacts{};
        BlockReader reader(lines);
        if (const auto fault = reader.Read(disc)) {
            if (!onProblem({reader.problemLine(), *fault})) {
                return true;
            }
            // Skip the rest of the damaged disc up to its closing empty line, unless the fault was
            // that line itself (a disc shorter than it claims): the next disc starts right after.
            const bool closedAlready = lines.LastWasEmpty();
            while (!closedAlready && lines.More() && !lines.AheadIsEmpty()) {
                lines.Next();
            }
            continue;
        }
        if (!onDisc(disc)) {
            return true;
        }
    }
    return !lines.Failed();
}

bool ReadImportDiscs(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                     const std::function<bool(ImportedDisc&)>& onDisc) {
    return ReadImportBlocks(input, onProblem, [&](ImportedDisc& disc) {
        if (std::optional<ImportProblem> problem = FinishImportedDisc(disc)) {
            return onProblem(std::move(*problem));
        }
        return onDisc(disc);
    });
}

ImportedText ParseExportText(const std::string& bytes) {
    ImportedText result;
    const std::unique_ptr<ImportInput> input = ImportInput::FromBytes(bytes);
    ReadImportDiscs(
        *input,
        [&result](ImportProblem problem) {
            result.problems.push_back(std::move(problem));
            return true;
        },
        [&result](ImportedDisc& disc) {
            result.discs.push_back(std::move(disc));
            return true;
        });
    return result;
}
