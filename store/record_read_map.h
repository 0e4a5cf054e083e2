#pragma once
// A read-only shared mapping of a store's data file, through which StoreReadRecord copies a record
// without a system call: a walk that reads every record along an index spends most of its time in
// those calls otherwise. The mapping shows what the store's own positioned writes put in the file
// (one page cache serves both), so it never holds stale records.
//
// Only the file's length at mapping time is mapped; a record beyond it is read the ordinary way,
// and the file is mapped again once it has grown by an eighth, so that adding records one by one
// does not remap at every read. A part of the file that the store cuts off must be forgotten
// first (Forget), since touching a mapped page past the end of the file is a fault.
//
// Every page touched through the mapping counts in the process's resident memory until it is let
// go, so a walk over a library of a million discs (3.4 GB of records) would hold the whole file.
// Once about kMappedBytesKept have been touched, the mapping's pages are let go (the file's pages
// stay in the system's cache, so touching them again costs a minor fault, not a read).
#include <cstddef>
#include <cstdint>

// Bytes the mapping may hold resident before it lets them go: a few thousand records read at
// random.
inline constexpr std::size_t kMappedBytesKept = std::size_t{32} << 20;

class RecordReadMap {
  public:
    RecordReadMap() = default;
    ~RecordReadMap();
    RecordReadMap(const RecordReadMap&) = delete;
    RecordReadMap& operator=(const RecordReadMap&) = delete;

    // Copies `count` bytes at `offset` of the file open as `descriptor`; false when they are not
    // in the mapping (the caller reads them itself).
    bool Read(int descriptor, std::int64_t offset, std::size_t count, void* buffer);
    // Asks the processor for the first bytes at `offset` ahead of a Read, if they are mapped.
    void Prefetch(std::int64_t offset) const;
    void Forget();

  private:
    void Map(int descriptor, std::int64_t fileLength);
    // Counts what a read at `offset` makes resident and lets the pages go past kMappedBytesKept.
    void Touch(std::size_t offset);

    const std::uint8_t* base_ = nullptr;
    std::size_t length_ = 0;
    std::size_t touched_ = 0;           // bytes made resident since the pages were last let go
    std::size_t lastBlock_ = SIZE_MAX;  // the fault-around block the last read touched
};
