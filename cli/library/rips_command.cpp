// plavona-library rips: the discs whose rips the library knows, and what their verification said.
#include <ostream>

#include "cli/library/library_commands.h"
#include "library/disc_keys.h"
#include "library/library_disc_walk.h"
#include "library/record_texts.h"
#include "rip_scan/rip_verdict.h"

// Walks all discs in artist-index order and keeps only those with a rip sheet. Lines are gathered
// in a string and written only after a complete walk, so a damaged library prints no partial list.
// The exit code then comes from ReportLeftOut, which reports any records the walk had to skip.
int ListRips(std::ostream& out, std::ostream& err) {
    std::string lines;
    const LibraryDiscWalk walk = WalkLibraryDiscs(
        kArtistIndex,
        [&lines](const std::string&, int32_t, const DiscRecord& record) {
            if (!record.facts.ripSheet.empty()) {
                lines += OneColumn(ShownText(record, kArtistField)) + "\t" +
                         OneColumn(ShownText(record, kTitleField)) + "\t" +
                         OneColumn(record.facts.ripSheet) + "\t" +
                         RipVerdictWord(record.facts.ripVerdict) + "\n";
            }
            return true;
        },
        WalkEntries::allIndexes);
    if (!walk.complete) {
        return ReportFailedWalk(walk, err);
    }
    out << lines;
    return ReportLeftOut(walk.leftOut, err);
}
