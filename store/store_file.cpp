/*
 * Wraps one POSIX descriptor for a store file. Each failing call goes through Fail, which records
 * the store code for the errno and returns false. Reads and writes loop over partial transfers and
 * EINTR, and writes, truncations and zero-fills first consult the fault-injection hook. The
 * optional background writeback thread uses the same descriptor, so it is stopped before every
 * close.
 */
#include "store/store_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "store/background_writeback.h"
#include "store/errno_mapping.h"
#include "store/file_fault_injection.h"
#include "store/record_store.h"
#include "store/store_status.h"

namespace {
// Passes the kind of call along with errno to StoreCodeForErrno; always false, so callers can
// return it directly.
bool Fail(int error, FileCall call) {
    FailStore(StoreCodeForErrno(error, call));
    return false;
}
}  // namespace

// The thread is stopped first because it still uses fd_; the close result is ignored here.
StoreFile::~StoreFile() {
    StopWriteback();
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// The source is left at -1, so its destructor closes nothing.
StoreFile::StoreFile(StoreFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      writeback_(std::move(other.writeback_)) {}

// The current descriptor is closed before this object takes over the other's; a self-move changes
// nothing.
StoreFile& StoreFile::operator=(StoreFile&& other) noexcept {
    if (this != &other) {
        StopWriteback();
        if (fd_ >= 0) {
            ::close(fd_);
        }
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        writeback_ = std::move(other.writeback_);
    }
    return *this;
}

bool StoreFile::Create() {
    // O_TRUNC empties an existing file; 0666 is reduced by the process umask, and O_CLOEXEC keeps
    // the descriptor out of programs started with exec.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Fail(errno, FileCall::kCreate);
    }
    fd_ = fd;
    return true;
}

bool StoreFile::Open(bool exclusive) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return Fail(errno, FileCall::kOpen);
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting; errno
    // is saved because close may overwrite it.
    if (exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error, FileCall::kOpen);
    }
    fd_ = fd;
    return true;
}

bool StoreFile::OpenForReading() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(errno, FileCall::kOpen);
    }
    fd_ = fd;
    return true;
}

bool StoreFile::OpenForSharedReading() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Fail(errno, FileCall::kOpen);
    }
    // A shared flock sits beside other shared holders and fails only while an exclusive one is
    // held.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error, FileCall::kOpen);
    }
    fd_ = fd;
    return true;
}

namespace {
// An open-file-description lock on byte 0 only; waiting with F_OFD_SETLKW can be interrupted by a
// signal, so EINTR retries.
bool SetChangeLock(int fd, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool StoreFile::LockChanges(bool exclusive) {
    if (!NeedsOpen()) {
        return false;
    }
    if (!SetChangeLock(fd_, exclusive ? F_WRLCK : F_RDLCK, true)) {
        return Fail(errno, FileCall::kOther);
    }
    return true;
}

void StoreFile::UnlockChanges() {
    if (fd_ >= 0) {
        // Not waiting, and the result is ignored: releasing cannot be refused by the other side.
        SetChangeLock(fd_, F_UNLCK, false);
    }
}

// Uses a fresh open file description, and flock locks conflict between descriptions, so a file
// this object opened exclusively also reports as locked.
bool StoreFile::IsLockedElsewhere() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Any other flock failure counts as not locked.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops the lock we may just have taken
    return locked;
}

bool StoreFile::Close() {
    if (!NeedsOpen()) {
        return false;
    }
    StopWriteback();
    // On Linux the descriptor is released even when close reports an error, so it is never
    // closed twice.
    const int fd = std::exchange(fd_, -1);
    // The descriptor is already dropped from fd_, and EINTR is taken as a completed close.
    if (::close(fd) != 0 && errno != EINTR) {
        return Fail(errno, FileCall::kOther);
    }
    return true;
}

bool StoreFile::Remove() {
    if (::unlink(path_.c_str()) != 0) {
        return Fail(errno, FileCall::kRemove);
    }
    return true;
}

// Records kStoreInvalidHandle for a closed file.
bool StoreFile::NeedsOpen() {
    if (fd_ < 0) {
        FailStore(kStoreInvalidHandle);
        return false;
    }
    return true;
}

// 0 is returned both for an empty file and after a failure; only the store status tells them
// apart.
std::int64_t StoreFile::Size() {
    if (!NeedsOpen()) {
        return 0;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        Fail(errno, FileCall::kOther);
        return 0;
    }
    return info.st_size;
}

bool StoreFile::ReadAt(std::int64_t offset, std::size_t count, void* buffer) {
    if (!NeedsOpen()) {
        return false;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the file offset alone; a partial read continues at offset + done, e.g. 100
        // asked, 60 got, then 40 at offset + 60.
        const ssize_t got = ::pread(fd_, out + done, count - done, offset + done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(errno, FileCall::kOther);
        }
        // End of file before count bytes: the bytes already read stay in the buffer.
        if (got == 0) {
            FailStore(kStoreReadPastEnd);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool StoreFile::WriteAt(std::int64_t offset, std::size_t count, const void* buffer) {
    if (!NeedsOpen()) {
        return false;
    }
    // With a planned error, up to BytesBeforeFailure bytes are written first to leave a torn
    // write, e.g. 512 asked and 100 allowed writes 100, then the planned errno is reported.
    if (const int planned = FileFaultInjection::NextWriteError(); planned != 0) {
        const std::size_t cut = std::min(count, FileFaultInjection::BytesBeforeFailure());
        if (cut > 0 && ::pwrite(fd_, buffer, cut, offset) < 0) {
            return Fail(errno, FileCall::kOther);
        }
        return Fail(planned, FileCall::kOther);
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(fd_, in + done, count - done, offset + done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(errno, FileCall::kOther);
        }
        // A write of 0 bytes is taken as a full disk.
        if (put == 0) {
            FailStore(kStoreDiskFull);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool StoreFile::TruncateAt(std::int64_t offset) {
    if (!NeedsOpen()) {
        return false;
    }
    if (const int planned = FileFaultInjection::NextWriteError(); planned != 0) {
        return Fail(planned, FileCall::kOther);
    }
    if (::ftruncate(fd_, offset) != 0) {
        return Fail(errno, FileCall::kOther);
    }
    return true;
}

bool StoreFile::ZeroFill(std::int64_t offset, std::size_t count) {
    if (!NeedsOpen()) {
        return false;
    }
    if (const int planned = FileFaultInjection::NextWriteError(); planned != 0) {
        return Fail(planned, FileCall::kOther);
    }
    // Created once on first use and shared by every call; count 150 KiB is written as 64, 64 and
    // 22 KiB.
    static const std::vector<unsigned char> zeros(64 * 1024, 0);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t chunk = std::min(zeros.size(), count - done);
        const ssize_t put = ::pwrite(fd_, zeros.data(), chunk, offset + done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(errno, FileCall::kOther);
        }
        if (put == 0) {
            FailStore(kStoreDiskFull);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool StoreFile::Commit() {
    if (!NeedsOpen()) {
        return false;
    }
    if (::fsync(fd_) != 0) {
        return Fail(errno, FileCall::kOther);
    }
    return true;
}

// The thread is created on the first request, bound to the descriptor open at that moment; a
// closed file ignores the hint.
void StoreFile::StartWriteback(std::int64_t offset, std::int64_t count) {
    if (fd_ < 0) {
        return;
    }
    if (!writeback_) {
        writeback_ = std::make_unique<BackgroundWriteback>(fd_);
    }
    writeback_->Request(offset, count);
}

void StoreFile::StopWriteback() {
    writeback_.reset();
}
