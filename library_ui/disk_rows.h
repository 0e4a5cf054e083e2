#pragma once
// The discs of the disks window in list order: the record numbers of one sort index, and with a
// category filter only those whose category, without blanks at its ends, equals the filter's
// exactly. The list is made once and kept while the library, the sort order and the filter stay as
// they were, so that a paint reads only the records of the rows it shows, wherever the window is
// scrolled. Unfiltered, only as much of the index is walked as the rows in view need, so that a
// window opened at the top of a large library does not walk all of it; filtered, the category's
// discs are found through the category index alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/record_check.h"

class DiskRows {
  public:
    // Record numbers in list order (row k is element k - 1), at least the first `needed` of them
    // when the list has them. `filter` is the filter category, or none to list every disc.
    // A walk that meets damage (library_disc_walk.h) gives no rows at all, rather than wrong
    // ones, and Damage() says where it is; a record that fails its check is left out of the rows
    // and named there.
    const std::vector<int32_t>& Rows(int sortIndex, const std::optional<std::string>& filter,
                                     std::size_t needed);
    // Where the last walk found the library damaged, or the records it left out; empty when it
    // found neither.
    const std::string& Damage() const { return damage_; }

  private:
    // The list from its start, up to `wanted` rows or the end of the index.
    void Walk(std::size_t wanted);
    void AppendLeftOut(const std::vector<LeftOutRecord>& leftOut);

    bool valid_ = false;
    bool complete_ = false;  // the walk reached the end of the index
    uint64_t changeCount_ = 0;
    int sortIndex_ = 0;
    std::optional<std::string> filter_;
    std::vector<int32_t> rows_;
    std::string damage_;
};
