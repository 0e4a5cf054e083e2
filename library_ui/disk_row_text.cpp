/*
 * Builds the texts of one disks-window row from a disc record: the padded number, song count,
 * length and cost for the painted row, the header line and column names of each sort order, and
 * the unpadded cells a screen reader is given. Sort order 3 picks the title-first layout, 4 the
 * category-first one, and any other value the artist-first one. DiskRowCells walks the column
 * names of the chosen order, so its cells always follow that header's order.
 */
#include "library_ui/disk_row_text.h"

#include <algorithm>

#include "library/library_export.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library/track_sums.h"

// A number of 8 or more digits comes back as it is, neither padded nor cut; 42 gives six blanks
// and then "42".
std::string RowNumberText(int32_t row) {
    const std::string digits = std::to_string(row);
    return digits.size() >= 8 ? digits : std::string(8 - digits.size(), ' ') + digits;
}

// Only a single digit gets the blank: 5 gives " 5", 12 gives "12".
std::string SongCountText(int songCount) {
    const std::string digits = std::to_string(songCount);
    return digits.size() == 1 ? " " + digits : digits;
}

std::string DiscLengthText(const DiscRecord& record) {
    // The count is capped at kMaxTracks, so a record claiming more songs still adds up only that
    // many table entries.
    const MinSec total =
        SumTrackLengths(std::min<int>(record.songCount, kMaxTracks), record.songTable);
    return std::to_string(total.minutes) + ":" + std::to_string(total.seconds);
}

std::string CostColumnText(double cost) {
    // A figure shorter than 6 characters is padded on the left; "9.99" gets two blanks, giving "$
    // 9.99". A longer figure is neither padded nor cut.
    const std::string figure = ExportCostText(cost);
    return "$" + (figure.size() >= 6 ? figure : std::string(6 - figure.size(), ' ') + figure);
}

const std::string& DisksHeaderText(int sortOrder) {
    // The statics are built once and returned by reference, so callers can hold them for as long
    // as the program runs.
    static const std::string byArtist =
        "   Disk     Artist                                                    Title               "
        "                                             Category          Songs      Length          "
        " Purchase Note           Cost";
    static const std::string byTitle =
        "   Disk     Title                                                     Artist              "
        "                                              Category          Songs      Length         "
        "  Purchase Note           Cost";
    static const std::string byCategory =
        "   Disk          Category           Title                                                 "
        "     Artist                                                    Songs       Length         "
        "  Purchase Note           Cost";
    return sortOrder == 3 ? byTitle : sortOrder == 4 ? byCategory : byArtist;
}

const std::vector<std::string>& DisksColumnNames(int sortOrder) {
    static const std::vector<std::string> byArtist{"Disk",  "Artist", "Title",         "Category",
                                                   "Songs", "Length", "Purchase Note", "Cost"};
    static const std::vector<std::string> byTitle{"Disk",  "Title",  "Artist",        "Category",
                                                  "Songs", "Length", "Purchase Note", "Cost"};
    static const std::vector<std::string> byCategory{"Disk",  "Category", "Title",         "Artist",
                                                     "Songs", "Length",   "Purchase Note", "Cost"};
    return sortOrder == 3 ? byTitle : sortOrder == 4 ? byCategory : byArtist;
}

std::vector<std::string> DiskRowCells(int32_t row, const DiscRecord& record, int sortOrder) {
    // Every blank is removed, the padding included, so "$  9.99" becomes "$9.99". It is built
    // once, before the column loop.
    std::string cost = CostColumnText(record.cost);
    cost.erase(std::remove(cost.begin(), cost.end(), ' '), cost.end());
    std::vector<std::string> cells;
    for (const std::string& column : DisksColumnNames(sortOrder)) {
        if (column == "Disk") {
            // The mark the row paints for a disc with a rip, in words a screen reader says.
            cells.push_back(std::to_string(row) +
                            (record.facts.ripSheet.empty() ? "" : kRipMarkText));
        } else if (column == "Artist") {
            // TrimBlanks drops the blanks that pad a record field, so each cell holds only the
            // text.
            cells.push_back(TrimBlanks(ShownText(record, kArtistField)));
        } else if (column == "Title") {
            cells.push_back(TrimBlanks(ShownText(record, kTitleField)));
        } else if (column == "Category") {
            cells.push_back(TrimBlanks(ShownText(record, kCategoryField)));
        } else if (column == "Songs") {
            // Unlike SongCountText, the count is not padded here.
            cells.push_back(std::to_string(record.songCount));
        } else if (column == "Length") {
            cells.push_back(DiscLengthText(record));
        } else if (column == "Purchase Note") {
            cells.push_back(TrimBlanks(ShownText(record, kPurchaseNoteField)));
        } else {
            // "Cost" is the only column name not tested above, so this branch serves only it.
            cells.push_back(cost);
        }
    }
    return cells;
}
