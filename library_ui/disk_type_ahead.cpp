#include "library_ui/disk_type_ahead.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

#include "library/disc_keys.h"
#include "library/latin_form.h"
#include "library/library.h"
#include "library/library_text.h"
#include "library_ui/disk_rows.h"
#include "store/store_visit_entries.h"

namespace {

constexpr std::size_t kDoublingRows = 1024;

int64_t ProgramMilliseconds() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

std::size_t FirstFieldWidth(int sortIndex) {
    return sortIndex == kCategoryIndex ? kCategoryWidth
           : sortIndex == kTitleIndex  ? kTitleWidth
                                       : kArtistWidth;
}

// The sort key of the disc on row `row` (from 0); empty when it cannot be read.
std::string KeyOfRow(const std::vector<int32_t>& rows, std::size_t row, int sortIndex) {
    DiscRecord record;
    if (!LibraryReadDisc(rows[row], record)) {
        return {};
    }
    return MakeSortKey(record, sortIndex);
}

// The count of entries of index `sortIndex` whose keys sort below `wanted`; none when the index
// cannot be read. Only the index's pages are read, none of its records, so that a key typed into a
// window that has listed only its first rows does not wait for the rows up to the disc.
std::optional<std::size_t> EntriesBelow(int sortIndex, const std::string& wanted) {
    std::size_t below = 0;
    const bool read =
        StoreVisitEntries(LibraryStore(), sortIndex, "", [&](std::string_view key, int32_t) {
            if (key >= std::string_view(wanted)) {
                return false;
            }
            ++below;
            return true;
        });
    if (!read) {
        return std::nullopt;
    }
    return below;
}

}  // namespace

DiskTypeAhead::DiskTypeAhead(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(ProgramMilliseconds)) {}

const std::string& DiskTypeAhead::Type(const std::string& utf8) {
    const int64_t now = clock_();
    if (typed_.empty() || now - lastTyped_ > kPauseMs) {
        typed_.clear();
    }
    lastTyped_ = now;
    typed_ += utf8;
    // The whole of what was typed is carried over at once, as a field's text is: a script's
    // letters may read differently alone than together.
    prefix_ = LatinForm(typed_);
    return prefix_;
}

std::optional<int32_t> FirstRowStartingWith(DiskRows& rows, int sortIndex,
                                            const std::optional<std::string>& filter,
                                            const std::string& prefix) {
    const std::string wanted = UpperCase(prefix.substr(0, FirstFieldWidth(sortIndex)));
    if (wanted.empty()) {
        return std::nullopt;
    }
    const LibraryFindResult found = LibraryFindAtOrAfter(sortIndex, wanted);
    if (!found.found || found.identityKey.compare(0, wanted.size(), wanted) != 0) {
        return std::nullopt;
    }
    // The list as far as a row at or past the prefix, then a binary search of it by key: the
    // rows hold record numbers in key order, and only the few records the search lands on are read.
    const std::vector<int32_t>* list = &rows.Rows(sortIndex, filter, 1);
    if (!filter && !list->empty() && KeyOfRow(*list, list->size() - 1, sortIndex) < wanted) {
        // Unfiltered, every entry of the index is a row: the disc's row follows the entries below
        // the prefix.
        if (const std::optional<std::size_t> below = EntriesBelow(sortIndex, wanted)) {
            return static_cast<int32_t>(*below + 1);
        }
    }
    while (!list->empty() && KeyOfRow(*list, list->size() - 1, sortIndex) < wanted) {
        // Each longer list is walked from the index's start: past the first rows it is cheaper to
        // walk the whole index once than to double the walk again and again.
        const std::size_t had = list->size();
        const std::size_t next =
            had < kDoublingRows ? 2 * had : std::numeric_limits<std::size_t>::max();
        list = &rows.Rows(sortIndex, filter, next);
        if (list->size() == had) {
            return std::nullopt;  // the end of the list: no row of the filter starts with it
        }
    }
    std::size_t lo = 0;
    std::size_t hi = list->size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (KeyOfRow(*list, mid, sortIndex) < wanted) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == list->size() ||
        KeyOfRow(*list, lo, sortIndex).compare(0, wanted.size(), wanted) != 0) {
        return std::nullopt;
    }
    return static_cast<int32_t>(lo + 1);
}
