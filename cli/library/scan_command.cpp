// plavona-library scan: the rips below some folders put into the library.
#include <ostream>

#include "cli/library/library_commands.h"
#include "cli/library/library_tool.h"
#include "rip_scan/library_rip_locations.h"
#include "rip_scan/library_scan.h"
#include "rip_scan/rip_places.h"
#include "store/store_error_text.h"

namespace {

// Progress lines: often enough to show that a long scan moves, seldom enough to stay readable.
constexpr size_t kProgressStep = 100;

}  // namespace

int ScanRips(const std::vector<std::string>& folders, std::ostream& out, std::ostream& err) {
    const RipPlaces found =
        FindRipPlaces(std::vector<std::filesystem::path>(folders.begin(), folders.end()));
    for (const FolderProblem& problem : found.problems) {
        err << problem.path.string() << ": " << problem.reason << "\n";
    }
    err << "plavona-library: found " << found.places.size() << " rips\n";
    LibraryRipLocations locations;
    const ScanReport report =
        ScanRipsIntoLibrary(found.places, &locations, [&err](size_t done, size_t total) {
            if (done % kProgressStep == 0 || done == total) {
                err << "plavona-library: read " << done << " of " << total << " rips\n";
            }
        });
    for (const UnreadRip& unread : report.unread) {
        err << unread.rip.string() << ": " << unread.reason << "\n";
    }
    if (report.stoppedBy != 0) {
        err << "plavona-library: scan stopped: "
            << StoreErrorText(static_cast<int16_t>(report.stoppedBy)) << " (store error "
            << report.stoppedBy << "); the discs before it were stored\n";
    }
    out << "added " << report.added << ", known " << report.known << ", not read "
        << report.unread.size() << "\n";
    return report.unread.empty() && found.problems.empty() && report.stoppedBy == 0 ? kToolOk
                                                                                    : kToolFailed;
}
