#include "library_ui/disk_rows.h"

#include <algorithm>

#include "library/category_entries.h"
#include "library/disc_keys.h"
#include "library/disc_summaries.h"
#include "library/latin_form.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "store/store_visit_entries.h"

namespace {

// The category index key's parts: category (15), artist (30), title (30), each in capitals and
// blank-padded, exactly as the artist and title indexes build their keys.
constexpr std::size_t kArtistStart = kCategoryWidth;
constexpr std::size_t kTitleStart = kCategoryWidth + kArtistWidth;
// A category holding more than one disc in this many is put in order by a visit of the whole sort
// index rather than by sorting its discs (measured at 100,000 discs, 30,000 of them listed).
constexpr std::size_t kWalkRatherThanSort = 16;

// The part of a category index key that the index `sortIndex` orders by.
void AppendSortKey(std::string_view key, int sortIndex, std::string& to) {
    if (sortIndex == kTitleIndex) {
        to.append(key.substr(kTitleStart, kTitleWidth));
        to.append(key.substr(kArtistStart, kArtistWidth));
    } else {
        to.append(key.substr(kArtistStart, kArtistWidth + kTitleWidth));
    }
}

// The discs of the filter category in the order of `sortIndex`. The category index finds the
// discs whose category matches in capitals; each is confirmed exactly in the library's table of
// disc fields; their keys in the sort index follow from the category key, so no other index is
// walked and no record is read.
std::vector<int32_t> DiscsOfCategory(const std::string& category, int sortIndex) {
    std::vector<int32_t> rows;
    const DiscSummaries* summaries = LibraryDiscSummaries();
    if (summaries == nullptr) {
        return rows;
    }
    // The category texts that pass the exact test, by their number in the table.
    std::vector<bool> passes(summaries->CategoryTextCount());
    for (uint32_t i = 0; i < passes.size(); ++i) {
        passes[i] = TrimBlanks(summaries->CategoryText(i)) == category;
    }
    // The sort keys side by side, one every kSortKeyLength bytes, kept only while they may be
    // needed: the category index's order is the artist index's order too as long as every disc
    // listed has the same category prefix.
    constexpr std::size_t kSortKeyLength = kArtistWidth + kTitleWidth;
    std::string sortKeys;
    std::string firstPrefix;
    bool onePrefix = true;
    // The index holds the category's Latin form.
    LibraryVisitCategoryEntries(
        UpperCase(OneByteForm(category, kCategoryWidth)),
        [&](std::string_view key, int32_t recordNumber) {
            const uint32_t held = summaries->CategoryOf(recordNumber);
            if (held == DiscSummaries::kNone || !passes[held] ||
                key.size() < kTitleStart + kTitleWidth) {
                return;
            }
            if (rows.empty()) {
                firstPrefix = key.substr(0, kCategoryWidth);
            } else if (onePrefix && key.compare(0, kCategoryWidth, firstPrefix) != 0) {
                onePrefix = false;
            }
            rows.push_back(recordNumber);
            if (sortIndex != kCategoryIndex) {
                AppendSortKey(key, sortIndex, sortKeys);
            }
        });
    if (sortIndex == kCategoryIndex || (sortIndex == kArtistIndex && onePrefix)) {
        return rows;
    }
    if (rows.size() * kWalkRatherThanSort > static_cast<std::size_t>(LibraryRecordCount())) {
        // Many rows: one visit of the sort index, keeping the listed discs, costs less than
        // sorting them.
        const int32_t highest = *std::max_element(rows.begin(), rows.end());
        std::vector<bool> listed(static_cast<std::size_t>(highest) + 1);
        for (const int32_t r : rows) {
            listed[static_cast<std::size_t>(r)] = true;
        }
        std::vector<int32_t> ordered;
        ordered.reserve(rows.size());
        const bool read = StoreVisitEntries(
            LibraryStore(), sortIndex, "", [&](std::string_view, int32_t recordNumber) {
                if (recordNumber > 0 && recordNumber <= highest &&
                    listed[static_cast<std::size_t>(recordNumber)]) {
                    ordered.push_back(recordNumber);
                }
                return true;
            });
        if (read && ordered.size() == rows.size()) {
            return ordered;
        }
    }
    std::vector<uint32_t> order(rows.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Equal keys in the order of record numbers, as the index keeps duplicates.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = sortKeys.compare(a * kSortKeyLength, kSortKeyLength, sortKeys,
                                       b * kSortKeyLength, kSortKeyLength);
        return c != 0 ? c < 0 : rows[a] < rows[b];
    });
    std::vector<int32_t> sorted;
    sorted.reserve(rows.size());
    for (const uint32_t i : order) {
        sorted.push_back(rows[i]);
    }
    return sorted;
}

}  // namespace

const std::vector<int32_t>& DiskRows::Rows(int sortIndex, const std::optional<std::string>& filter,
                                           std::size_t needed) {
    if (!valid_ || changeCount_ != LibraryChangeCount() || sortIndex_ != sortIndex ||
        filter_ != filter) {
        valid_ = true;
        complete_ = false;
        changeCount_ = LibraryChangeCount();
        sortIndex_ = sortIndex;
        filter_ = filter;
        rows_.clear();
        damage_.clear();
        if (filter) {
            rows_ = DiscsOfCategory(*filter, sortIndex);
            complete_ = true;
            // The table of disc fields left out every record that fails its check; named as the
            // walk of every disc names them.
            if (const DiscSummaries* summaries = LibraryDiscSummaries()) {
                AppendLeftOut(summaries->LeftOut());
            }
        }
    }
    if (!complete_ && rows_.size() < needed) {
        // Twice as far as before at least, so that paging down a long list walks it a few times
        // in all rather than once a page.
        Walk(std::max(needed, 2 * rows_.size()));
    }
    return rows_;
}

void DiskRows::Walk(std::size_t wanted) {
    rows_.clear();
    complete_ = true;
    const LibraryDiscWalk walk = WalkLibraryDiscs(
        sortIndex_, [&](const std::string&, int32_t recordNumber, const DiscRecord&) {
            if (rows_.size() == wanted) {
                complete_ = false;
                return false;
            }
            rows_.push_back(recordNumber);
            return true;
        });
    damage_ = walk.damaged ? walk.damage : "";
    if (walk.damaged) {
        rows_.clear();
    } else {
        AppendLeftOut(walk.leftOut);
    }
}

void DiskRows::AppendLeftOut(const std::vector<LeftOutRecord>& leftOut) {
    // The records are not rows; the window names them once, as it names damage.
    for (const LeftOutRecord& record : leftOut) {
        damage_ += (damage_.empty() ? "" : "; ") + LeftOutText(record) + ", left out";
    }
}
