#include "library/library_export.h"
#include "library/library_import.h"

#include <charconv>

#include "library/disc_facts_text.h"
#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "platform/core/atomic_file.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kSongTitleColumn = 30;
constexpr std::size_t kCostFieldWidth = 6;

std::string TimeText(int minutes, int seconds, int frames) {
    // Minutes take as many digits as they need: a disc past 99 minutes must read back as it was.
    const std::string minuteDigits =
        minutes >= 0 && minutes < 10 ? "0" + std::to_string(minutes) : std::to_string(minutes);
    return minuteDigits + ":" + TwoDigits(seconds) + ":" + TwoDigits(frames);
}

std::string SongLine(const std::string& title, const SongEntry& song) {
    // A title that fills the column is followed directly by the comma; a longer one keeps two
    // blanks before it so that the eye still finds the times. Columns count characters.
    const std::size_t characters = CharacterCount(title);
    std::string line = characters > kSongTitleColumn
                           ? title + "  "
                           : title + std::string(kSongTitleColumn - characters, ' ');
    const TrackTimes& t = song.times;
    line += "," + TimeText(t.startMin, t.startSec, t.startFrame);
    line += "," + TimeText(t.lengthMin, t.lengthSec, t.lengthFrame);
    return line;
}

}  // namespace

std::string ExportCostText(double cost) {
    // to_chars rather than printf: the windowed program runs under the user's locale, whose
    // decimal comma would otherwise reach the file and the cost entry. The field of 6 that the
    // figure is padded to would be trimmed again, so only the cut matters.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, cost, std::chars_format::fixed, 2);
    if (error != std::errc{}) {
        return {};
    }
    return TrimBlanks(std::string(buffer, end).substr(0, kCostFieldWidth));
}

std::string ExportDiscText(const std::string& identityKey, const DiscRecord& record) {
    std::string text;
    auto line = [&text](const std::string& content) { text += content + kLineEnd; };
    if (!record.facts.Empty()) {
        // A block of its own before the disc's, which a reader of the older text passes over.
        line(DiscFactsLine(record.facts));
        line("");
    }
    line(identityKey);
    line(ShownText(record, kCategoryField));
    line(ShownText(record, kArtistField) + "," + ShownText(record, kTitleField));
    line(ShownText(record, kPurchaseNoteField) + "," + ExportCostText(record.cost));
    const int songs = std::min<int>(record.songCount, kMaxTracks);
    line(std::to_string(songs));
    for (int k = 0; k < songs; ++k) {
        line(SongLine(ShownText(record, SongField(k + 1)), record.songTable[k]));
    }
    line("");
    return text;
}

bool ExportLibraryText(const std::filesystem::path& file, std::string& error, int32_t* discsWritten,
                       std::vector<LeftOutRecord>* leftOut) {
    if (!LibraryIsOpen()) {
        error = "the library is not open";
        return false;
    }
    // The text goes to the file disc by disc as the walk meets them, so that a large library is
    // never held whole; the file takes its name only once the walk has read every disc.
    LibraryDiscWalk walk;
    const bool replaced = ReplaceFileAtomicallyWith(file, [&](const FilePieceWriter& write) {
        bool writeFailed = false;
        walk = WalkLibraryDiscs(
            kIdentityIndex,
            [&](const std::string& key, int32_t, const DiscRecord& record) {
                writeFailed = !write(ExportDiscText(key, record));
                return !writeFailed;
            },
            WalkEntries::allIndexes);
        if (walk.damaged) {
            error = "the library is damaged (" + walk.damage + "); " + kLibraryRepairAdvice;
            return false;
        }
        if (writeFailed) {
            return false;
        }
        if (!walk.complete) {
            error = "the library could not be read (store error " + std::to_string(walk.errorCode) +
                    ")";
            return false;
        }
        if (!walk.leftOut.empty() && leftOut == nullptr) {
            error = "the library is damaged (" + LeftOutText(walk.leftOut.front()) + "); " +
                    kLibraryRepairAdvice;
            return false;
        }
        return true;
    });
    if (!replaced) {
        if (error.empty()) {
            error = "cannot write " + file.string();
        }
        return false;
    }
    if (discsWritten != nullptr) {
        *discsWritten = walk.discs;
    }
    if (leftOut != nullptr) {
        *leftOut = walk.leftOut;
    }
    return true;
}
