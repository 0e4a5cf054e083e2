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
#include <cstddef>
#include <cstdint>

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

    const std::uint8_t* base_ = nullptr;
    std::size_t length_ = 0;
};
