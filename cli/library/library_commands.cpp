#include "cli/library/library_commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/library/library_tool.h"
#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_check.h"
#include "library/library_disc_walk.h"
#include "library/library_export.h"
#include "library/library_import.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library/track_sums.h"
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
    auto field = [&record](int which) { return OneColumn(ShownText(record, which)); };
    return field(kArtistField) + "\t" + field(kTitleField) + "\t" + field(kCategoryField) + "\t" +
           std::to_string(record.songCount) + "\t" + playTime + "\t" + ExportCostText(record.cost) +
           "\t" + TrimBlanks(identity);
}

}  // namespace

std::string OneColumn(std::string text) {
    for (char& c : text) {
        c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    return text;
}

int ReportFailedWalk(const LibraryDiscWalk& walk, std::ostream& err) {
    if (walk.damaged) {
        err << "plavona-library: the library is damaged (" << walk.damage << "); "
            << kLibraryRepairAdvice << "\n";
    } else {
        err << "plavona-library: the library cannot be read (store error " << walk.errorCode
            << ")\n";
    }
    return kToolFailed;
}

int ReportLeftOut(const std::vector<LeftOutRecord>& leftOut, std::ostream& err) {
    for (const std::string& line : LeftOutLines(leftOut)) {
        err << "plavona-library: " << line << "\n";
    }
    return leftOut.empty() ? kToolOk : kToolFailed;
}

int ListDiscs(ListOrder order, std::ostream& out, std::ostream& err) {
    // The identity key of every record, read in one walk: looking each one up would make a list
    // of thousands of discs walk the index thousands of times. They are kept in one block by
    // record number, key beside key (no more than the identity index's own pages hold).
    static constexpr std::size_t width = kIdentityKeyLength;
    std::string identities;
    const LibraryDiscWalk identityWalk = WalkLibraryDiscs(
        kIdentityIndex,
        [&identities](const std::string& key, int32_t n, const DiscRecord&) {
            const std::size_t at = static_cast<std::size_t>(n) * width;
            if (identities.size() < at + width) {
                identities.resize(std::max(at + width, identities.size() * 2), '\0');
            }
            identities.replace(at, std::min(key.size(), width), key, 0, width);
            return true;
        },
        WalkEntries::allIndexes);
    if (!identityWalk.complete) {
        return ReportFailedWalk(identityWalk, err);
    }
    // Lines wait in a scratch file rather than in memory until the walk has answered whole: a
    // damaged library prints no half list.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> lines(std::tmpfile(), &std::fclose);
    if (!lines) {
        err << "plavona-library: no scratch file for the list (" << std::strerror(errno) << ")\n";
        return kToolFailed;
    }
    bool spooled = true;
    const LibraryDiscWalk walk = WalkLibraryDiscs(
        IndexOf(order), [&](const std::string&, int32_t n, const DiscRecord& record) {
            const std::size_t at = static_cast<std::size_t>(n) * width;
            if (at + width > identities.size() || identities[at] == '\0') {
                return true;  // left out by the identity walk, and named from there
            }
            const char* identity = identities.data() + at;
            const std::string line =
                ListLine(record, std::string(identity, strnlen(identity, width))) + "\n";
            spooled = std::fwrite(line.data(), 1, line.size(), lines.get()) == line.size();
            return spooled;
        });
    if (!spooled) {
        err << "plavona-library: the list could not be written to its scratch file ("
            << std::strerror(errno) << ")\n";
        return kToolFailed;
    }
    if (!walk.complete) {
        return ReportFailedWalk(walk, err);
    }
    std::rewind(lines.get());
    std::array<char, 1 << 16> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), lines.get())) > 0;) {
        out.write(buffer.data(), static_cast<std::streamsize>(got));
    }
    // The identity walk meets every record and holds its entries in all four indexes; the sort
    // walk adds only what it meets that the first did not (a record changed between them).
    std::vector<LeftOutRecord> leftOut = identityWalk.leftOut;
    for (const LeftOutRecord& record : walk.leftOut) {
        if (std::none_of(leftOut.begin(), leftOut.end(), [&record](const LeftOutRecord& known) {
                return known.recordNumber == record.recordNumber;
            })) {
            leftOut.push_back(record);
        }
    }
    return ReportLeftOut(leftOut, err);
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

int ExportLibrary(const std::string& file, bool replace, std::ostream& out, std::ostream& err) {
    std::error_code ignored;
    if (!replace && std::filesystem::symlink_status(file, ignored).type() !=
                        std::filesystem::file_type::not_found) {
        err << "plavona-library: " << file
            << " already exists; give --force to replace it. Nothing was written.\n";
        return kToolFailed;
    }
    std::string error;
    int32_t written = 0;
    std::vector<LeftOutRecord> leftOut;
    if (!ExportLibraryText(file, error, &written, &leftOut)) {
        err << "plavona-library: export failed: " << error << "\n";
        return kToolFailed;
    }
    out << "exported " << written << " discs to " << file << "\n";
    return ReportLeftOut(leftOut, err);
}

int ImportLibrary(const std::string& file, ImportInput& input, std::ostream& out,
                  std::ostream& err) {
    ImportSummary summary;
    std::string error;
    if (!ImportLibraryText(input, summary, error)) {
        err << "plavona-library: import failed: " << error << "\n";
        return kToolFailed;
    }
    for (const ImportProblem& problem : summary.problems) {
        err << file << ":" << problem.lineNumber << ": " << problem.reason << "; disc skipped\n";
    }
    for (const ImportProblem& changed : summary.changedTexts) {
        err << file << ":" << changed.lineNumber << ": " << changed.reason << "\n";
    }
    // Not a fault: both discs are kept, but the person should know that the text's disc did not
    // change the one the identity named.
    for (const int line : summary.windows1252Lines) {
        out << file << ":" << line << ": read as Windows-1252, not being UTF-8\n";
    }
    for (const ImportProblem& beside : summary.addedBeside) {
        out << file << ":" << beside.lineNumber << ": " << beside.reason << "\n";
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
    out << "added " << summary.added << ", updated " << summary.updated;
    if (summary.unchanged != 0) {
        out << ", unchanged " << summary.unchanged;
    }
    out << ", skipped " << summary.problems.size();
    if (!summary.changedTexts.empty()) {
        out << ", texts changed " << summary.changedTexts.size();
    }
    if (!summary.windows1252Lines.empty()) {
        out << ", lines read as Windows-1252 " << summary.windows1252Lines.size();
    }
    out << "\n";
    return summary.problems.empty() && summary.changedTexts.empty() && summary.stoppedBy == 0
               ? kToolOk
               : kToolFailed;
}
