// plavona-library scan: the rips below some folders put into the library.
#include <atomic>
#include <ostream>

#include "cli/library/library_commands.h"
#include "cli/library/library_tool.h"
#include "rip/rip_settings.h"
#include "rip_scan/library_rip_locations.h"
#include "rip_scan/library_scan.h"
#include "rip_scan/rip_places.h"
#include "rip_scan/rip_scan_verify.h"
#include "rip_scan/rip_verdict.h"
#include "store/store_error_text.h"

namespace {

// Progress lines: often enough to show that a long scan moves, seldom enough to stay readable.
constexpr size_t kProgressStep = 100;
// Checking a rip reads all its audio: a line every few rips.
constexpr size_t kVerifyProgressStep = 10;

// Judges the kept rips of the scanned discs and prints the verdicts' counts; false when a rip
// could not be verified.
bool VerifyRips(const ScanReport& report, const AccurateRipFetcherMaker& makeFetcher,
                std::ostream& out, std::ostream& err) {
    // The address comes from the rip settings; an empty one, or a maker that holds no function,
    // counts as a failure, so scan --verify then exits 1.
    const std::string address = ReadRipSettings().accurateRip;
    if (address.empty() || !makeFetcher) {
        err << "plavona-library: the AccurateRip database is turned off ([Rip] AccurateRip= is "
               "empty); no rip was verified\n";
        return false;
    }
    // Const and false: nothing in this command cancels a verification once it starts.
    const std::atomic<bool> cancel{false};
    const std::vector<RipJudged> judged = VerifyScannedRips(
        report.discs, makeFetcher(address), cancel, [&err](size_t done, size_t total) {
            // A line every tenth disc and on the last: 25 discs print at 10, 20 and 25.
            if (done % kVerifyProgressStep == 0 || done == total) {
                err << "plavona-library: verified " << done << " of " << total << " discs\n";
            }
        });
    int accurate = 0, notAccurate = 0, unknown = 0, notVerified = 0;
    for (const RipJudged& rip : judged) {
        if (!rip.problem.empty()) {
            err << rip.problem << "\n";
        }
        // A rip that was not kept counts as not verified, whether or not it also printed a problem
        // line above.
        if (!rip.kept) {
            ++notVerified;
            continue;
        }
        const std::string word = RipVerdictWord(rip.verdict);
        (word == kRipAccurate ? accurate : word == kRipNotAccurate ? notAccurate : unknown) += 1;
    }
    out << kRipAccurate << " " << accurate << ", " << kRipNotAccurate << " " << notAccurate << ", "
        << kRipNotInDatabase << " " << unknown << ", " << kRipNotVerified << " " << notVerified
        << "\n";
    // Only unverified rips fail the command; rips judged not accurate leave the exit code at 0.
    return notVerified == 0;
}

}  // namespace

int ScanRips(const std::vector<std::string>& folders, const AccurateRipFetcherMaker* verify,
             std::ostream& out, std::ostream& err) {
    // Folder problems are printed before the count of rips found, and any of them makes the exit
    // code 1.
    const RipPlaces found =
        FindRipPlaces(std::vector<std::filesystem::path>(folders.begin(), folders.end()));
    for (const FolderProblem& problem : found.problems) {
        err << problem.path.string() << ": " << problem.reason << "\n";
    }
    err << "plavona-library: found " << found.places.size() << " rips\n";
    LibraryRipLocations locations;
    const ScanReport report =
        ScanRipsIntoLibrary(found.places, &locations, [&err](size_t done, size_t total) {
            // A line every hundredth rip and on the last, so a scan of 250 rips prints at 100, 200
            // and 250.
            if (done % kProgressStep == 0 || done == total) {
                err << "plavona-library: read " << done << " of " << total << " rips\n";
            }
        });
    for (const UnreadRip& unread : report.unread) {
        err << unread.rip.string() << ": " << unread.reason << "\n";
    }
    // A store error ends the scan early; the discs stored before it stay in the library.
    if (report.stoppedBy != 0) {
        err << "plavona-library: scan stopped: "
            << StoreErrorText(static_cast<int16_t>(report.stoppedBy)) << " (store error "
            << report.stoppedBy << "); the discs before it were stored\n";
    }
    out << "added " << report.added << ", known " << report.known << ", not read "
        << report.unread.size() << "\n";
    // Verification runs even after unread rips or a stopped scan, on the discs the report holds.
    const bool verified = verify == nullptr || VerifyRips(report, *verify, out, err);
    // Exit 0 needs all four: every rip read, no folder problem, no store error and, with --verify,
    // every rip verified.
    return report.unread.empty() && found.problems.empty() && report.stoppedBy == 0 && verified
               ? kToolOk
               : kToolFailed;
}
