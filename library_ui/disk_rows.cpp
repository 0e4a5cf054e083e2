#include "library_ui/disk_rows.h"

#include <unordered_set>

#include "store/library/disc_keys.h"
#include "store/library/library.h"
#include "store/library/library_text.h"

namespace {

// The discs of the filter category: the category index narrows them down without reading a
// record (its keys hold the category in capitals), and only those are read for the exact test.
std::unordered_set<int32_t> DiscsOfCategory(const std::string& category) {
    const std::string capitals = UpperCase(category);
    std::unordered_set<int32_t> discs;
    LibraryWalkIndex(kCategoryIndex, [&](const std::string& key, int32_t recordNumber) {
        if (TrimBlanks(key.substr(0, kCategoryWidth)) != capitals) {
            return true;
        }
        DiscRecord record;
        if (LibraryReadDisc(recordNumber, record) && TrimBlanks(record.category) == category) {
            discs.insert(recordNumber);
        }
        return true;
    });
    return discs;
}

}  // namespace

const std::vector<int32_t>& DiskRows::Rows(int sortIndex,
                                           const std::optional<std::string>& filter) {
    if (!valid_ || changeCount_ != LibraryChangeCount() || sortIndex_ != sortIndex ||
        filter_ != filter) {
        Walk(sortIndex, filter);
    }
    return rows_;
}

void DiskRows::Walk(int sortIndex, const std::optional<std::string>& filter) {
    rows_.clear();
    std::unordered_set<int32_t> discs;
    if (filter) {
        discs = DiscsOfCategory(*filter);
    }
    LibraryWalkIndex(sortIndex, [&](const std::string&, int32_t recordNumber) {
        if (!filter || discs.count(recordNumber) != 0) {
            rows_.push_back(recordNumber);
        }
        return true;
    });
    valid_ = true;
    changeCount_ = LibraryChangeCount();
    sortIndex_ = sortIndex;
    filter_ = filter;
}
