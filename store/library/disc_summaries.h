#pragma once
// What the library's windows need of every disc without reading every disc: the category, purchase
// note and cost text of each live record, and how many discs hold each value. The pick lists come
// from here, and the category filter confirms each disc's exact category here.
//
// The table is filled by one pass over the data file on a thread of its own, started when a window
// that will need it comes up (LibraryPrepareDiscSummaries), and is then kept up to date by the
// library's add, change and delete. A caller that needs it before the pass is done waits for it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/library/disc_record.h"

struct DiscFields {
    std::string category;      // as stored
    std::string purchaseNote;  // as stored
    std::string costText;      // ExportCostText of the cost; empty for a cost of 0

    bool operator==(const DiscFields&) const = default;
};

DiscFields DiscFieldsOf(const DiscRecord& record);

class DiscSummaries {
  public:
    // `fields` null: no live disc at `recordNumber`.
    void Set(int32_t recordNumber, const DiscFields* fields);
    const DiscFields* Find(int32_t recordNumber) const;

    // Each distinct value with the number of live discs holding it, in byte order. Empty texts
    // count too (a disc without a category holds the category "").
    const std::map<std::string, int32_t>& Categories() const { return categories_; }
    const std::map<std::string, int32_t>& PurchaseNotes() const { return purchaseNotes_; }
    const std::map<std::string, int32_t>& Costs() const { return costs_; }

  private:
    void Count(const DiscFields& fields, int32_t delta);

    std::vector<std::optional<DiscFields>> byRecord_;  // element n: record n
    std::map<std::string, int32_t> categories_;
    std::map<std::string, int32_t> purchaseNotes_;
    std::map<std::string, int32_t> costs_;
};

// Starts the pass over the open library's records off the caller's thread, unless the table is
// there or under way. Does nothing while the library is closed.
void LibraryPrepareDiscSummaries();

// The table of the open library, up to date with every change made through the library; waits for
// the pass when it is still running (and reads the records itself when none was started). Null
// while the library is closed.
const DiscSummaries* LibraryDiscSummaries();
