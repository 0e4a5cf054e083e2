#pragma once
// The walk behind CheckOpenStore and CheckStoreFiles, independent of where pages come from.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/index_page.h"

struct CheckedSpace {
    std::int32_t freeHead = -1;
    std::int32_t freeCount = 0;
    std::int32_t slotsUsed = 0;
    std::int32_t root = 0;
    std::int32_t entryCount = 0;
    int keyLength = 0;
    bool allowDuplicates = false;
};

class StoreChecker {
  public:
    // Reads page `page` of index `index`; false with a fault text when it cannot be read.
    using PageReader =
        std::function<bool(int index, std::int32_t page, IndexPage& out, std::string& fault)>;
    // Reads the 4-byte free-list link of slot `slot` in space `space`.
    using LinkReader = std::function<bool(int space, std::int32_t slot, std::int32_t& link)>;

    StoreChecker(PageReader readPage, LinkReader readLink)
        : readPage_(std::move(readPage)), readLink_(std::move(readLink)) {}

    // Space 0 (records) and each index 1..K.
    void CheckRecords(const CheckedSpace& records);
    void CheckIndex(int index, const CheckedSpace& space);
    void Fault(std::string text) { faults_.push_back(std::move(text)); }
    std::vector<std::string> TakeFaults() { return std::move(faults_); }

  private:
    // The slots on the free list as bits by slot number (`listed` of them), or nothing more when
    // the list is broken (fault reported). Bits rather than a set: a list can hold every removed
    // disc of a large library.
    std::vector<bool> WalkFreeList(int space, const CheckedSpace& s, const std::string& what,
                                   std::int64_t& listed);
    struct Bound {
        bool present = false;
        std::string key;
        std::int32_t record = 0;
    };
    void WalkPage(int index, const CheckedSpace& space, std::int32_t page, int depth,
                  const Bound& low, const Bound& high);

    PageReader readPage_;
    LinkReader readLink_;
    std::vector<std::string> faults_;
    // Per index walk state.
    std::vector<bool> reached_;  // by page number
    std::int64_t reachedCount_ = 0;
    std::int64_t entriesSeen_ = 0;
    int leafDepth_ = -1;
};
