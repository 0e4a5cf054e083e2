#pragma once
// The in-memory handle of an open store. Space 0 describes the data file's record slots; space k
// (1..K) the pages of index k. Header values in the spaces are newer than the ones on disk while
// changesPending is set; they reach the files at commit or close.
#include <cstdint>
#include <vector>

#include "store/record_read_map.h"
#include "store/store_file.h"

// Deep enough for any tree the 32-bit counts allow (every page but the root has at least 32
// children); a path longer than this can only come from a damaged (cyclic) file.
inline constexpr int kMaxTreeDepth = 8;

struct IndexCursor {
    struct Level {
        std::int32_t page = 0;
        int index = 0;  // entries 1..index of the page are behind the cursor
    };
    Level levels[kMaxTreeDepth + 1];  // levels[1..depth]
    int depth = 0;                    // 0: before the first entry
    bool valid = false;
    // What a walk has seen, so that a damaged tree stops it instead of answering wrongly: the
    // entry returned last (the next must be greater), the depth of the leaves, and, for a walk
    // from the first entry, how many entries it returned (at the end, the header's count).
    bool fromStart = false;
    bool hasLast = false;
    int leafDepth = 0;  // 0: no leaf reached yet
    std::int32_t steps = 0;
    std::int32_t lastRecord = 0;
    std::uint8_t lastKeyLength = 0;
    std::uint8_t lastKey[128] = {};
};

struct SlotSpace {
    std::int32_t entryCount = 0;
    std::int32_t freeHead = -1;
    std::int32_t freeCount = 0;
    std::int32_t slotsUsed = 0;
    std::int32_t slotSize = 0;  // record length, or page size of an index
    std::int32_t root = 0;
    bool allowDuplicates = false;
    bool headerChanged = false;
    bool lastFromFreeList = false;
    int keyLength = 0;
    std::int64_t rowOffset = 0;
    IndexCursor cursor;
};

// Marks a live handle; anything else in that place is not an open store.
inline constexpr std::uint32_t kOpenStoreTag = 0x504C5653;  // "PLVS"

struct RecordStore {
    std::uint32_t validityTag = 0;
    StoreFile dataFile;
    StoreFile indexFile;
    RecordReadMap dataMap;  // the data file, for reading records
    int indexCount = 0;
    std::int64_t rowSize = 0;
    std::int32_t rowsInIndexFile = 0;
    std::vector<SlotSpace> spaces;
    bool changesPending = false;
    // The data file's lock on changes is held exclusively (StoreFile::LockChanges): from the first
    // change after a commit, or StoreLockForChange, to the commit that ends them.
    bool changeLocked = false;
    // An index change failed and could not be taken back whole (index_change_undo.h): the
    // not-closed mark stays set and the indexes refuse further calls.
    bool needsRepair = false;
    bool readOnly = false;  // opened by StoreOpenForReading: every change is refused
    // Where the data file's writeback was last started, -1 before the first record added at the
    // end since the open: such records are handed to the disk in runs of kWritebackRun bytes as
    // they come (store_records.cpp).
    std::int64_t writebackStartedTo = -1;
    // Calls that wrote (or tried to write) a record's bytes since the open (StoreRecordWrites).
    std::uint64_t recordWrites = 0;

    SlotSpace& Records() { return spaces[0]; }
    SlotSpace& Index(int k) { return spaces[static_cast<std::size_t>(k)]; }
    std::int32_t RecordLength() const { return spaces[0].slotSize; }
    // Where slot n of space s lies in its file.
    std::int64_t SlotPosition(int space, std::int32_t n) const {
        if (space == 0) {
            return static_cast<std::int64_t>(n) * spaces[0].slotSize;
        }
        return static_cast<std::int64_t>(n) * rowSize +
               spaces[static_cast<std::size_t>(space)].rowOffset;
    }
    StoreFile& FileOfSpace(int space) { return space == 0 ? dataFile : indexFile; }
};
