#include "library_ui/disk_rows.h"

#include <algorithm>

#include "store/library/category_entries.h"
#include "store/library/disc_keys.h"
#include "store/library/disc_summaries.h"
#include "store/library/library.h"
#include "store/library/library_text.h"

namespace {

// The category index key's parts: category (15), artist (30), title (30), each in capitals and
// blank-padded, exactly as the artist and title indexes build their keys.
constexpr std::size_t kArtistStart = kCategoryWidth;
constexpr std::size_t kTitleStart = kCategoryWidth + kArtistWidth;

// The key that the index `sortIndex` holds for the disc of this category index entry.
std::string SortKeyFromCategoryKey(const std::string& key, int sortIndex) {
    if (sortIndex == kArtistIndex) {
        return key.substr(kArtistStart, kArtistWidth + kTitleWidth);
    }
    if (sortIndex == kTitleIndex) {
        return key.substr(kTitleStart, kTitleWidth) + key.substr(kArtistStart, kArtistWidth);
    }
    return key;
}

// The discs of the filter category in the order of `sortIndex`. The category index finds the
// discs whose category matches in capitals; each is confirmed exactly in the library's table of
// disc fields; their keys in the sort index follow from the category key, so no other index is
// walked and no record is read.
std::vector<int32_t> DiscsOfCategory(const std::string& category, int sortIndex) {
    std::vector<IndexEntry> entries;
    LibraryCategoryEntries(UpperCase(category), entries);
    const DiscSummaries* summaries = LibraryDiscSummaries();
    std::vector<std::pair<std::string, int32_t>> discs;
    discs.reserve(entries.size());
    for (IndexEntry& entry : entries) {
        const DiscFields* fields =
            summaries != nullptr ? summaries->Find(entry.recordNumber) : nullptr;
        if (fields != nullptr && TrimBlanks(fields->category) == category &&
            entry.key.size() >= kTitleStart + kTitleWidth) {
            discs.emplace_back(SortKeyFromCategoryKey(entry.key, sortIndex), entry.recordNumber);
        }
    }
    // Equal keys in the order of record numbers, as the index keeps duplicates.
    if (sortIndex != kCategoryIndex) {
        std::sort(discs.begin(), discs.end());
    }
    std::vector<int32_t> rows;
    rows.reserve(discs.size());
    for (const auto& disc : discs) {
        rows.push_back(disc.second);
    }
    return rows;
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
        if (filter) {
            rows_ = DiscsOfCategory(*filter, sortIndex);
            complete_ = true;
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
    LibraryWalkIndex(sortIndex_, [&](const std::string&, int32_t recordNumber) {
        if (rows_.size() == wanted) {
            complete_ = false;
            return false;
        }
        rows_.push_back(recordNumber);
        return true;
    });
}
