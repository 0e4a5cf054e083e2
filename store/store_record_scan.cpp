#include "store/store_record_scan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "store/store_file_names.h"

namespace {

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& path)
        : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int Fd() const { return fd_; }

  private:
    int fd_;
};

class ReadOnlyMapping {
  public:
    ReadOnlyMapping(int fd, std::size_t length)
        : length_(length),
          base_(length == 0 ? MAP_FAILED : mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0)) {}
    ~ReadOnlyMapping() {
        if (base_ != MAP_FAILED) {
            munmap(base_, length_);
        }
    }
    ReadOnlyMapping(const ReadOnlyMapping&) = delete;
    ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;
    const std::uint8_t* Bytes() const {
        return base_ == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(base_);
    }
    // Asks for bytes [from, from + count) to be read ahead, and lets the pages before `from` go
    // (`from` a multiple of the page size).
    void MoveTo(std::size_t from, std::size_t count) {
        if (from > released_) {
            madvise(static_cast<std::uint8_t*>(base_) + released_, from - released_, MADV_DONTNEED);
            released_ = from;
        }
        madvise(static_cast<std::uint8_t*>(base_) + from, std::min(count, length_ - from),
                MADV_WILLNEED);
    }

  private:
    std::size_t length_;
    void* base_;
    std::size_t released_ = 0;
};

}  // namespace

bool StoreScanRecords(
    std::string_view name, std::int32_t recordLength, std::size_t prefixBytes,
    const std::atomic<bool>& stop,
    const std::function<void(std::int32_t, std::span<const std::uint8_t>)>& visit) {
    if (recordLength <= 0) {
        return false;
    }
    const ReadOnlyFile file(MakeStoreFileName(SplitStoreName(name).data, kDataFileExtension));
    struct stat status {};
    if (file.Fd() < 0 || fstat(file.Fd(), &status) != 0) {
        return false;
    }
    const std::int64_t slots = status.st_size / recordLength;  // slot 0 is the header
    if (slots <= 1) {
        return true;
    }
    // Mapped rather than read: only the first bytes of each slot are wanted, and a read of whole
    // slots would copy every byte of the file. The store only ever cuts off a slot it appended
    // after this length was taken, so no mapped page goes past the end of the file.
    const auto length = static_cast<std::size_t>(slots * recordLength);
    ReadOnlyMapping mapping(file.Fd(), length);
    if (mapping.Bytes() == nullptr) {
        return false;
    }
    const std::size_t prefix =
        std::min<std::size_t>(prefixBytes, static_cast<std::size_t>(recordLength));
    // The file goes through the mapping a window at a time, read ahead and let go behind, so that
    // a library of a million discs (3.4 GB) never has more than two windows resident.
    constexpr std::size_t kWindow = std::size_t{16} << 20;
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t windowEnd = 0;
    for (std::int64_t n = 1; n < slots; ++n) {
        if (n % 1024 == 0 && stop.load(std::memory_order_relaxed)) {
            break;
        }
        const auto at = static_cast<std::size_t>(n * recordLength);
        if (at + static_cast<std::size_t>(recordLength) > windowEnd) {
            const std::size_t from = at / pageSize * pageSize;
            mapping.MoveTo(from, 2 * kWindow);
            windowEnd = from + kWindow;
        }
        visit(static_cast<std::int32_t>(n),
              std::span<const std::uint8_t>(mapping.Bytes() + n * recordLength, prefix));
    }
    return true;
}
