#pragma once
// One file of a store (data file, index file or journal) over POSIX descriptors. Every failure is
// recorded in StoreStatus with the store's code for the errno (see errno_mapping.h) and the call
// returns false; nothing is retried. The descriptor is closed when the object goes away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "store/background_writeback.h"

class StoreFile {
  public:
    StoreFile() = default;
    explicit StoreFile(std::string path) : path_(std::move(path)) {}
    ~StoreFile();
    StoreFile(StoreFile&& other) noexcept;
    StoreFile& operator=(StoreFile&& other) noexcept;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return fd_ >= 0; }
    // The open descriptor (-1 when closed), for a read-only mapping of the file.
    int Descriptor() const { return fd_; }

    // Creates (or truncates) the file, open for reading and writing.
    bool Create();
    // Opens an existing file for reading and writing. With `exclusive`, also takes an advisory
    // lock so that no other opener can use the store at the same time (kStoreAccessRefused).
    bool Open(bool exclusive);
    // Opens for reading only, without a lock (for inspection tools).
    bool OpenForReading();
    // Opens for reading only under a shared advisory lock: other readers may hold it too, a writer
    // (Open(true)) may not (kStoreAccessRefused either way round).
    bool OpenForSharedReading();
    bool Close();
    // Deletes the file at the path (the descriptor, if any, is not touched).
    bool Remove();
    // The lock on changes, beside the one Open(true) takes (the two never meet: this one is a lock
    // on the file's first byte owned by this open file, that one a lock of the whole file): a
    // writer holds it exclusively from its first change to the commit that makes the files whole
    // again, a reader shares it while it reads, so that a reader sees only committed files and no
    // commit happens under it. Waits for the other side.
    bool LockChanges(bool exclusive);
    void UnlockChanges();
    // True when another descriptor holds the advisory lock of the file at the path.
    bool IsLockedElsewhere() const;

    std::int64_t Size();
    // Reads exactly `count` bytes; kStoreReadPastEnd when the file ends first.
    bool ReadAt(std::int64_t offset, std::size_t count, void* buffer);
    // Writes exactly `count` bytes; kStoreDiskFull when the disk takes fewer.
    bool WriteAt(std::int64_t offset, std::size_t count, const void* buffer);
    bool TruncateAt(std::int64_t offset);
    bool ZeroFill(std::int64_t offset, std::size_t count);
    // Makes the data and length durable (fsync).
    bool Commit();
    // Has these bytes written to the disk from now on, on a thread of this file's own
    // (background_writeback.h): a long run of writes then reaches the disk while the caller goes
    // on, and the commit that follows waits for less. Only a hint; a failure shows at Commit.
    void StartWriteback(std::int64_t offset, std::int64_t count);

  private:
    bool NeedsOpen();
    // Ends the writeback thread, which uses the descriptor, before the descriptor is closed.
    void StopWriteback();
    std::string path_;
    int fd_ = -1;
    std::unique_ptr<BackgroundWriteback> writeback_;
};
