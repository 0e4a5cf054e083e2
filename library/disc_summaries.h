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
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/disc_record.h"
#include "library/record_check.h"

struct DiscFields {
    std::string category;      // as shown (ShownText): UTF-8, the original where there is one
    std::string purchaseNote;  // as shown
    std::string costText;      // ExportCostText of the cost; empty for a cost of 0

    bool operator==(const DiscFields&) const = default;
};

DiscFields DiscFieldsOf(const DiscRecord& record);
// The same of a record's bytes as the data file holds them (at least kDiscRecordHeadSize; their
// one-byte texts, as a record without originals shows them), without making the whole record.
DiscFields DiscFieldsOfBytes(std::span<const uint8_t> bytes);

// The table keeps each distinct text once and each record as three small numbers, so that a walk
// over many records' categories stays within the processor's caches.
class DiscSummaries {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // `fields` null: no live disc at `recordNumber`.
    void Set(int32_t recordNumber, const DiscFields* fields);
    // Record `recordNumber` fails its check (record_check.h): no disc of the table, as for every
    // other reader, and named by LeftOut() until the record is set again.
    void LeaveOut(int32_t recordNumber, const std::string& fault);
    std::vector<LeftOutRecord> LeftOut() const;
    // Room for records 1..`records`, made at once rather than as they come.
    void Reserve(int32_t records);
    std::optional<DiscFields> Find(int32_t recordNumber) const;

    // The number of the disc's category text (kNone: no live disc there); equal numbers, equal
    // texts. CategoryText tells the text of a number below CategoryTextCount().
    uint32_t CategoryOf(int32_t recordNumber) const;
    const std::string& CategoryText(uint32_t number) const { return categories_.texts[number]; }
    uint32_t CategoryTextCount() const { return static_cast<uint32_t>(categories_.texts.size()); }

    // Each distinct value with the number of live discs holding it, in byte order. Empty texts
    // count too (a disc without a category holds the category "").
    std::map<std::string, int32_t> Categories() const { return categories_.Counts(); }
    std::map<std::string, int32_t> PurchaseNotes() const { return purchaseNotes_.Counts(); }
    std::map<std::string, int32_t> Costs() const { return costs_.Counts(); }

  private:
    struct Texts {
        std::vector<std::string> texts;  // by number; a text no disc holds any more stays
        std::vector<int32_t> counts;     // live discs holding each
        std::unordered_map<std::string, uint32_t> numbers;
        uint32_t Add(const std::string& text);
        void Drop(uint32_t number) { --counts[number]; }
        std::map<std::string, int32_t> Counts() const;
    };
    struct Held {
        uint32_t purchaseNote = kNone;
        uint32_t cost = kNone;
    };

    // Element n: record n. The categories apart, as a filter looks up thousands of them at random.
    std::vector<uint32_t> categoryByRecord_;  // kNone: no live disc
    std::vector<Held> byRecord_;
    Texts categories_;
    Texts purchaseNotes_;
    Texts costs_;
    std::map<int32_t, std::string> leftOut_;  // by record number: the first fault
};

// Starts the pass over the open library's records off the caller's thread, unless the table is
// there or under way. Does nothing while the library is closed.
void LibraryPrepareDiscSummaries();

// The table of the open library, up to date with every change made through the library; waits for
// the pass when it is still running (and reads the records itself when none was started). Null
// while the library is closed.
const DiscSummaries* LibraryDiscSummaries();
