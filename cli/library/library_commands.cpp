#include "cli/library/library_commands.h"

#include <map>
#include <ostream>

#include "cli/library/library_tool.h"
#include "store/library/disc_keys.h"
#include "store/library/library.h"
#include "store/library/library_check.h"
#include "store/library/library_export.h"
#include "store/library/library_import.h"
#include "store/library/library_text.h"
#include "store/library/record_texts.h"
#include "store/library/track_sums.h"
#include "store/store_error_text.h"

namespace {

int IndexOf(ListOrder order) {
    switch (order) {
        case ListOrder::title:
            return kTitleIndex;
        case ListOrder::category:
            return kCategoryIndex;
        default:
            return kArtistIndex;
    }
}

// artist, title, category, songs, play time, cost, identity: tab-separated so that commas and
// blanks in the texts need no quoting.
std::string ListLine(const DiscRecord& record, const std::string& identity) {
    const MinSec length = SumTrackLengths(record.songCount, record.songTable);
    const std::string playTime = (length.minutes < 10 ? "0" : "") + std::to_string(length.minutes) +
                                 ":" + TwoDigits(length.seconds);
    std::string line = ShownText(record, kArtistField) + "\t" + ShownText(record, kTitleField) +
                       "\t" + ShownText(record, kCategoryField) + "\t" +
                       std::to_string(record.songCount) + "\t" + playTime + "\t" +
                       ExportCostText(record.cost) + "\t" + TrimBlanks(identity);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';  // one line a disc, whatever a damaged text holds
        }
    }
    return line;
}

// The identity key of every record, read in one walk: looking each one up would make a list of
// thousands of discs walk the index thousands of times.
std::map<int32_t, std::string> IdentitiesByRecord() {
    std::map<int32_t, std::string> identities;
    LibraryWalkIndex(kIdentityIndex, [&identities](const std::string& key, int32_t n) {
        identities.emplace(n, key);
        return true;
    });
    return identities;
}

}  // namespace

int ListDiscs(ListOrder order, std::ostream& out, std::ostream& err) {
    std::vector<int32_t> recordNumbers;
    if (!LibraryWalkIndex(IndexOf(order), [&](const std::string&, int32_t n) {
            recordNumbers.push_back(n);
            return true;
        })) {
        err << "plavona-library: the library's index cannot be read (store error "
            << LibraryLastErrorCode() << ")\n";
        return kToolFailed;
    }
    const std::map<int32_t, std::string> identities = IdentitiesByRecord();
    int status = kToolOk;
    for (int32_t n : recordNumbers) {
        DiscRecord record;
        if (!LibraryReadDisc(n, record)) {
            err << "plavona-library: record " << n << " cannot be read (store error "
                << LibraryLastErrorCode() << ")\n";
            status = kToolFailed;
            continue;
        }
        const auto identity = identities.find(n);
        out << ListLine(record, identity != identities.end() ? identity->second : "") << "\n";
    }
    return status;
}

int CheckLibrary(std::ostream& out, std::ostream& err) {
    const std::vector<std::string> faults = CheckOpenLibrary();
    for (const std::string& fault : faults) {
        err << fault << "\n";
    }
    if (!faults.empty()) {
        return kToolFailed;
    }
    out << "sound: " << LibraryRecordCount() << " discs\n";
    return kToolOk;
}

int ExportLibrary(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!ExportLibraryText(file, error)) {
        err << "plavona-library: export failed: " << error << "\n";
        return kToolFailed;
    }
    out << "exported " << LibraryRecordCount() << " discs to " << file << "\n";
    return kToolOk;
}

int ImportLibrary(const std::string& file, std::ostream& out, std::ostream& err) {
    ImportSummary summary;
    std::string error;
    if (!ImportLibraryText(file, summary, error)) {
        err << "plavona-library: import failed: " << error << "\n";
        return kToolFailed;
    }
    for (const ImportProblem& problem : summary.problems) {
        err << file << ":" << problem.lineNumber << ": " << problem.reason << "; disc skipped\n";
    }
    if (summary.stoppedBy != 0) {
        err << "plavona-library: import stopped";
        if (summary.stoppedAtLine > 0) {
            err << " at " << file << ":" << summary.stoppedAtLine;
        }
        err << ": " << StoreErrorText(static_cast<int16_t>(summary.stoppedBy)) << " (store error "
            << summary.stoppedBy << "); " << summary.added + summary.updated
            << " discs were stored before it, the rest of the file was not imported\n";
    }
    out << "added " << summary.added << ", updated " << summary.updated << ", skipped "
        << summary.problems.size() << "\n";
    return summary.problems.empty() && summary.stoppedBy == 0 ? kToolOk : kToolFailed;
}
