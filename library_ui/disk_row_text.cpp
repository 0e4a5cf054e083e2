#include "library_ui/disk_row_text.h"

#include <algorithm>

#include "store/library/library_export.h"
#include "store/library/library_text.h"
#include "store/library/track_sums.h"

std::string RowNumberText(int32_t row) {
    const std::string digits = std::to_string(row);
    return digits.size() >= 8 ? digits : std::string(8 - digits.size(), ' ') + digits;
}

std::string SongCountText(int songCount) {
    const std::string digits = std::to_string(songCount);
    return digits.size() == 1 ? " " + digits : digits;
}

std::string DiscLengthText(const DiscRecord& record) {
    const MinSec total =
        SumTrackLengths(std::min<int>(record.songCount, kMaxTracks), record.songTable);
    return std::to_string(total.minutes) + ":" + std::to_string(total.seconds);
}

std::string CostColumnText(double cost) {
    const std::string figure = ExportCostText(cost);
    return "$" + (figure.size() >= 6 ? figure : std::string(6 - figure.size(), ' ') + figure);
}

const std::string& DisksHeaderText(int sortOrder) {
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
