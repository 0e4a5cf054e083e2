/*
 * Checks scanned rips against the AccurateRip database and records each verdict in the library's
 * facts for the disc. CheckRipOnDisk hands a sheet straight to CheckRip. For a folder of per-track
 * files it finds the files again, reads them as a disc, writes a sheet over them into a scratch
 * file and checks that, reporting problems under the folder's name. VerifyScannedRips goes through
 * the scanned discs in order and judges those whose rip the library keeps. It writes a verdict
 * back only when the database was asked.
 */
#include "rip_scan/rip_scan_verify.h"

#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <set>

#include "library/library_disc_facts.h"
#include "rip_scan/rip_disc.h"
#include "rip_scan/rip_places.h"
#include "rip_scan/rip_verdict.h"

namespace fs = std::filesystem;

namespace {

// A new file of its own for the sheet (made exclusively, so that no other file is written through
// a name someone placed there); removed when the check is done.
class ScratchSheet {
  public:
    // mkstemps fills in the six X's and keeps the 4-character ".cue" suffix; on any failure Path()
    // stays empty, which is how the caller learns there is no sheet.
    explicit ScratchSheet(const std::string& text) {
        std::error_code ec;
        std::string name = (fs::temp_directory_path(ec) / "plavona-verify-XXXXXX.cue").string();
        const int fd = ::mkstemps(name.data(), 4);
        if (fd < 0) {
            return;
        }
        size_t written = 0;
        // write may take only part of the text, so it is called until all is written or it fails;
        // a short file is removed rather than checked.
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0) {
                break;
            }
            written += static_cast<size_t>(n);
        }
        ::close(fd);
        path_ = name;
        if (written != text.size()) {
            Remove();
        }
    }
    ~ScratchSheet() { Remove(); }
    ScratchSheet(const ScratchSheet&) = delete;
    ScratchSheet& operator=(const ScratchSheet&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    void Remove() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
            path_.clear();
        }
    }
    fs::path path_;
};

// The per-track files of `folder` as the scan found them.
std::optional<RipPlace> TrackFilesPlace(const fs::path& folder) {
    // The folder is looked up again rather than taken from the scan, so files added or removed
    // since then are seen; a sheet now in the folder leaves no TrackFiles place and gives nullopt.
    for (RipPlace& place : FindRipPlaces({folder}).places) {
        if (place.kind == RipKind::TrackFiles && place.path == folder) {
            return std::move(place);
        }
    }
    return std::nullopt;
}

}  // namespace

RipCheck CheckRipOnDisk(const fs::path& rip, const AccurateRipFetcher& fetch,
                        const std::atomic<bool>& cancel) {
    std::error_code ec;
    // Anything that is not a folder, including a path whose status cannot be read, is checked as a
    // sheet.
    if (!fs::is_directory(rip, ec)) {
        return CheckRip(rip, fetch, cancel);
    }
    RipCheck check;
    check.sheet = rip;
    const std::optional<RipPlace> place = TrackFilesPlace(rip);
    if (!place) {
        check.problem = rip.string() + ": no FLAC files without a sheet are there any more";
        return check;
    }
    const RipDiscResult read = ReadRipDisc(*place);
    if (!read.disc) {
        check.problem = rip.string() + ": " + read.error;
        return check;
    }
    const std::string text = TrackFilesSheet(*read.disc);
    if (text.empty()) {
        check.problem = rip.string() + ": a file's name cannot be written in a sheet";
        return check;
    }
    // The scratch file lives until the function returns, so CheckRip reads it while it exists and
    // it is removed afterwards.
    const ScratchSheet sheet(text);
    if (sheet.Path().empty()) {
        check.problem = rip.string() + ": no sheet for the check could be written in " +
                        fs::temp_directory_path(ec).string();
        return check;
    }
    check = CheckRip(sheet.Path(), fetch, cancel);
    check.sheet = rip;
    // The problem names the scratch sheet; the person knows the folder.
    const std::string scratch = sheet.Path().string();
    // Example: with SCRATCH the temporary sheet's path, "SCRATCH: cannot be read" becomes "FOLDER:
    // cannot be read"; a problem that does not start with that path is left as it is.
    if (check.problem.compare(0, scratch.size(), scratch) == 0) {
        check.problem = rip.string() + check.problem.substr(scratch.size());
    }
    return check;
}

std::vector<RipJudged> VerifyScannedRips(const std::vector<ScannedDisc>& discs,
                                         const AccurateRipFetcher& fetch,
                                         const std::atomic<bool>& cancel,
                                         const ScanProgress& progress) {
    std::vector<RipJudged> judged;
    std::set<std::string> seen;
    for (size_t i = 0; i < discs.size() && !cancel.load(); ++i) {
        const ScannedDisc& disc = discs[i];
        DiscFacts facts;
        // Only the first entry for each identity key is looked at. It is judged only when the
        // library's facts for that key name this rip as the kept one. The facts read here are the
        // ones written back below.
        if (seen.insert(disc.identityKey).second &&
            LibraryDiscFactsOfIdentity(disc.identityKey, facts) &&
            facts.ripSheet == disc.rip.string()) {
            RipJudged result{disc.rip, false, {}, {}};
            // Whether the database answered: a verdict from a database that was not asked
            // would call every track unknown.
            bool answered = false;
            const AccurateRipFetcher watched = [&](const AccurateRipDiscIds& ids,
                                                   const std::atomic<bool>& stop) {
                AccurateRipFetchResult fetched = fetch(ids, stop);
                answered = fetched.found || fetched.reason == kAccurateRipUnknownDisc;
                return fetched;
            };
            // With the database turned off, an empty fetcher is passed and answered stays false,
            // so the rip is reported as not verified rather than given a verdict.
            const RipCheck check =
                CheckRipOnDisk(disc.rip, fetch ? watched : AccurateRipFetcher{}, cancel);
            // There are three outcomes. The rip could not be read; or the database was not asked,
            // or gave a note other than an unknown disc; or there is a verdict, which is stored.
            if (!check.judged) {
                result.problem = check.problem;
            } else if (!answered ||
                       (!check.note.empty() && check.note != kAccurateRipUnknownDisc)) {
                result.problem =
                    disc.rip.string() + ": " +
                    (!fetch ? "the AccurateRip database is turned off ([Rip] AccurateRip= is "
                              "empty)"
                            : check.note);
            } else {
                result.verdict = DiscVerdictText(check.verdicts);
                facts.ripVerdict = result.verdict;
                result.kept = LibraryKeepDiscFactsOfIdentity(disc.identityKey, facts);
                if (!result.kept) {
                    result.problem = disc.rip.string() + ": " + result.verdict +
                                     ", but the verdict could not be kept in the library";
                }
            }
            judged.push_back(std::move(result));
        }
        // Progress counts every disc, judged or passed over, so it reaches discs.size() unless the
        // loop is cancelled.
        if (progress) {
            progress(i + 1, discs.size());
        }
    }
    return judged;
}
