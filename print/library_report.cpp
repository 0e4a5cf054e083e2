/*
 * Builds the report's text lines from disc records and statistics, and drives a LinePrinter
 * through one document. PrintLibraryReport begins the document, walks the library's index in the
 * chosen order, reads and checks each disc, turns it into lines with ReportDiscLines and hands
 * each line with the header to the printer. The statistics block follows when asked for, then the
 * document ends. Columns are padded by characters counted in the UTF-8 text and never cut, so a
 * long text shifts the rest of its line.
 */
#include "print/library_report.h"

#include <algorithm>
#include <charconv>

#include "library/library.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"

namespace {

constexpr std::size_t kBracketedCategoryWidth = 15;
constexpr std::size_t kCostNoteWidth = 20;
constexpr int kCostFigureWidth = 6;
constexpr std::size_t kCostTextWidth = 9;
constexpr const char* kSongIndent = "        ";
const std::string kStatisticsRule(42, '-');

// Fixed decimals through to_chars: the windowed program runs under the user's locale, whose
// decimal comma must not reach the report.
std::string Fixed(double value, int decimals) {
    // Large enough for any double in fixed notation, where the biggest values need over 300 digits
    // before the point.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

std::string CostText(double cost) {
    std::string figure = Fixed(cost, 2);
    // Right-aligned in six columns: 7.5 becomes "  7.50" and the text "$   7.50"; a figure longer
    // than six is not padded.
    if (figure.size() < kCostFigureWidth) {
        figure.insert(0, kCostFigureWidth - figure.size(), ' ');
    }
    return ("$ " + figure).substr(0, kCostTextWidth);
}

// The record's text as written (UTF-8), padded to `width` characters.
std::string Padded(const DiscRecord& record, int field, std::size_t width) {
    const std::string text = ShownText(record, field);
    const std::size_t characters = CharacterCount(text);
    // Counts characters, not bytes, so a two-byte letter takes one column; a text at or beyond
    // `width` is kept whole.
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

}  // namespace

std::string ReportDiscLine(const DiscRecord& record, int sortKey) {
    // Texts as people wrote them, in any language; columns count characters.
    const std::string artist = Padded(record, kArtistField, kArtistWidth);
    const std::string title = Padded(record, kTitleField, kTitleWidth);
    // The brackets count in the category's column, so a category of 14 or 15 characters overruns
    // it and pushes the rest of the line along rather than being cut.
    const std::string bracketed = "[" + ShownText(record, kCategoryField) + "]";
    const std::size_t length = CharacterCount(bracketed);
    const std::string category =
        length >= kBracketedCategoryWidth
            ? bracketed
            : bracketed + std::string(kBracketedCategoryWidth - length, ' ');
    // Each order puts its own sort field first; the category order puts two blanks after its
    // fixed-width category.
    switch (sortKey) {
        case kTitleIndex:
            return title + ", " + artist + " " + category;
        case kCategoryIndex:
            return category + "  " + artist + ", " + title;
        default:
            return artist + ", " + title + " " + category;
    }
}

std::vector<std::string> ReportSongLines(const DiscRecord& record) {
    std::vector<std::string> lines;
    // At most kMaxTracks songs are read from songTable, whatever songCount says; a count of zero
    // or below gives no lines.
    const int songs = std::min<int>(record.songCount, kMaxTracks);
    for (int k = 0; k < songs; ++k) {
        const SongEntry& song = record.songTable[k];
        // Song fields are numbered from 1, so table entry k holds the text of SongField(k + 1).
        lines.push_back(kSongIndent + TwoDigits(song.times.lengthMin) + ":" +
                        TwoDigits(song.times.lengthSec) + "  " +
                        ShownText(record, SongField(k + 1)));
    }
    return lines;
}

std::string ReportCostLine(const DiscRecord& record) {
    return Padded(record, kPurchaseNoteField, kCostNoteWidth) + " " + CostText(record.cost);
}

std::vector<std::string> ReportDiscLines(const DiscRecord& record, const PrintOptions& options) {
    // The disc line always comes first, then the songs and then the cost line when their bits are
    // set.
    std::vector<std::string> lines{ReportDiscLine(record, options.sortKey)};
    if (options.optionBits & kPrintSongs) {
        const std::vector<std::string> songs = ReportSongLines(record);
        lines.insert(lines.end(), songs.begin(), songs.end());
    }
    if (options.optionBits & kPrintCost) {
        lines.push_back(ReportCostLine(record));
    }
    return lines;
}

std::vector<std::string> ReportStatisticsLines(const LibraryStatistics& s) {
    return {
        "",
        kStatisticsRule,
        "CD Library Information:",
        kStatisticsRule,
        "Total Disks >   " + std::to_string(s.totalDiscs),
        "Total Songs >   " + Fixed(s.totalSongs, 0),
        "Total Cost  > $ " + Fixed(s.totalCost, 2),
        "Total Play Time >  Hours   " + Fixed(s.totalHours, 0),
        "                   Minutes " + std::to_string(s.totalMinutes),
        "                   Seconds " + std::to_string(s.totalSeconds),
        kStatisticsRule,
        "Average Disk Length > " + s.averageDiscLength,
        "Average Song Length > " + s.averageSongLength,
        "Shortest Disk       > " + s.shortestDisc,
        "Longest Disk        > " + s.longestDisc,
        "Shortest Song       > " + s.shortestSong,
        "Longest Song        > " + s.longestSong,
        kStatisticsRule,
    };
}

bool PrintLibraryReport(const PrintOptions& options, LinePrinter& printer,
                        std::vector<LeftOutRecord>* leftOut) {
    if (!LibraryIsOpen()) {
        return false;
    }
    if (!printer.BeginDocument(kLibraryReportName, (options.optionBits & kPrintToFile) != 0)) {
        return false;
    }
    // Keys other than title or category fall back to the artist order, the same default that
    // ReportDiscLine uses.
    const int sortKey = options.sortKey == kTitleIndex || options.sortKey == kCategoryIndex
                            ? options.sortKey
                            : kArtistIndex;
    // A record that cannot be read, or fails its check, is left out rather than ending the report:
    // the rest of the library still prints.
    std::vector<LeftOutRecord> notPrinted;
    LibraryWalkIndex(sortKey, [&](const std::string&, int32_t recordNumber) {
        DiscRecord record;
        std::vector<std::string> faults;
        // A record that cannot be read at all is skipped without being named in leftOut; every
        // path of this callback returns true.
        if (!LibraryReadCheckedDisc(recordNumber, record, faults)) {
            return true;
        }
        if (!faults.empty()) {
            // Only the first of a record's faults is kept for the list.
            notPrinted.push_back({recordNumber, faults.front()});
            return true;
        }
        for (const std::string& line : ReportDiscLines(record, options)) {
            printer.PrintLine(line, options.header);
        }
        return true;
    });
    // Overwrites whatever the caller's list held; it stays untouched only when the document never
    // began.
    if (leftOut != nullptr) {
        *leftOut = notPrinted;
    }
    if (options.optionBits & kPrintStatistics) {
        LibraryStatistics statistics;
        ComputeLibraryStatistics(statistics);  // leaves out the same records
        // The statistics lines are passed the header like every disc line.
        for (const std::string& line : ReportStatisticsLines(statistics)) {
            printer.PrintLine(line, options.header);
        }
    }
    // Reached on every path after a successful BeginDocument, so the document is always ended.
    printer.EndDocument();
    return true;
}
