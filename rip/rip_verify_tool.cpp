/*
 * Runs verify over the given paths. A folder expands to the sheets below it, a file is taken as a
 * sheet, and anything else is reported and fails the run. Each sheet is checked in turn and
 * printed with its verdicts or the reason it was not verified.
 */
#include "rip/rip_verify_tool.h"

#include <ostream>

#include "rip/rip_verify.h"

namespace fs = std::filesystem;

int RunVerifyTool(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
                  const AccurateRipFetcher& fetch, const std::atomic<bool>& cancel, bool terminal) {
    if (paths.empty()) {
        err << "usage: plavona-rip verify SHEET.cue|FOLDER...\n";
        return 2;
    }
    std::vector<fs::path> sheets;
    bool missing = false;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            const std::vector<fs::path> found = FindSheets(path);
            // A folder without sheets fails the run just as a path that cannot be found does.
            if (found.empty()) {
                err << "plavona-rip: no sheet (.cue) in " << path << "\n";
                missing = true;
            }
            sheets.insert(sheets.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(path, ec)) {
            sheets.emplace_back(path);
        } else {
            err << "plavona-rip: " << path << " cannot be found\n";
            missing = true;
        }
    }
    size_t accurate = 0, judged = 0;
    // A cancel stops the run before the next sheet, and the sheets left unchecked count as not
    // verified in the summary.
    for (size_t i = 0; i < sheets.size() && !cancel.load(); ++i) {
        if (terminal) {
            err << "Checking " << i + 1 << " of " << sheets.size() << ": " << sheets[i].string()
                << "\n";
        }
        const RipCheck check = CheckRip(sheets[i], fetch, cancel);
        out << sheets[i].string() << "\n";
        if (!check.judged) {
            out << "Not verified: " << check.problem << "\n\n";
            continue;
        }
        ++judged;
        if (!check.note.empty()) {
            out << check.note << "\n";
        }
        out << VerdictText(check.verdicts) << "\n";
        accurate += check.AllAccurate() ? 1 : 0;
    }
    if (sheets.size() > 1) {
        out << "Discs: " << sheets.size() << ", accurate " << accurate << ", not verified "
            << sheets.size() - judged << "\n";
    }
    // For example, two sheets with one all accurate give 1, and so does a run with no sheets at
    // all.
    return !missing && !sheets.empty() && accurate == sheets.size() && !cancel.load() ? 0 : 1;
}
