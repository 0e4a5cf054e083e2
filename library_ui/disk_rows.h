#pragma once
// The discs of the disks window in list order: the record numbers of one sort index, and with a
// category filter only those whose category, without blanks at its ends, equals the filter's
// exactly. The list is walked from the library once and kept while the library, the sort order and
// the filter stay as they were, so that a paint reads only the records of the rows it shows,
// wherever the window is scrolled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DiskRows {
  public:
    // Record numbers in list order (row k is element k - 1). `filter` is the filter category, or
    // none to list every disc.
    const std::vector<int32_t>& Rows(int sortIndex, const std::optional<std::string>& filter);

  private:
    void Walk(int sortIndex, const std::optional<std::string>& filter);

    bool valid_ = false;
    uint64_t changeCount_ = 0;
    int sortIndex_ = 0;
    std::optional<std::string> filter_;
    std::vector<int32_t> rows_;
};
