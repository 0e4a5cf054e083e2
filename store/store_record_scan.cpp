#include "store/store_record_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/store_file_names.h"

namespace {
// About a megabyte a read: few enough calls that the system's cost per call does not count,
// small enough to stay in the processor's caches while the slots are visited.
constexpr std::int64_t kReadBytes = 1 << 20;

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

bool ReadFully(int fd, std::uint8_t* buffer, std::size_t count, std::int64_t offset) {
    while (count > 0) {
        const ssize_t got = pread(fd, buffer, count, offset);
        if (got <= 0) {
            return false;
        }
        buffer += got;
        count -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}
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
    const std::int64_t slotsPerRead = std::max<std::int64_t>(1, kReadBytes / recordLength);
    const std::size_t prefix =
        std::min<std::size_t>(prefixBytes, static_cast<std::size_t>(recordLength));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(slotsPerRead * recordLength));
    for (std::int64_t first = 1; first < slots && !stop.load(std::memory_order_relaxed);
         first += slotsPerRead) {
        const std::int64_t count = std::min(slotsPerRead, slots - first);
        if (!ReadFully(file.Fd(), buffer.data(), static_cast<std::size_t>(count * recordLength),
                       first * recordLength)) {
            return false;
        }
        for (std::int64_t i = 0; i < count; ++i) {
            visit(static_cast<std::int32_t>(first + i),
                  std::span<const std::uint8_t>(buffer.data() + i * recordLength, prefix));
        }
    }
    return true;
}
