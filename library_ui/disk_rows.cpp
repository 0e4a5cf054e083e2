#include "library_ui/disk_rows.h"

#include <algorithm>

#include "store/library/disc_keys.h"
#include "store/library/latin_form.h"
#include "store/library/library.h"
#include "store/library/library_text.h"
#include "store/library/record_texts.h"

namespace {

// The discs of the filter category: the category index narrows them down without reading a
// record (its keys hold the category's Latin form in capitals), and only those are read for the
// exact test, on the category as written.
std::unordered_set<int32_t> DiscsOfCategory(const std::string& category) {
    const std::string capitals = UpperCase(OneByteForm(category, kCategoryWidth));
    std::unordered_set<int32_t> discs;
    LibraryWalkIndex(kCategoryIndex, [&](const std::string& key, int32_t recordNumber) {
        if (TrimBlanks(key.substr(0, kCategoryWidth)) != capitals) {
            return true;
        }
        DiscRecord record;
        if (LibraryReadDisc(recordNumber, record) &&
            TrimBlanks(ShownText(record, kCategoryField)) == category) {
            discs.insert(recordNumber);
        }
        return true;
    });
    return discs;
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
        discsOfCategory_.clear();
        if (filter) {
            discsOfCategory_ = DiscsOfCategory(*filter);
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
        if (!filter_ || discsOfCategory_.count(recordNumber) != 0) {
            if (rows_.size() == wanted) {
                complete_ = false;
                return false;
            }
            rows_.push_back(recordNumber);
        }
        return true;
    });
}
