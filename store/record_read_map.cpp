#include "store/record_read_map.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

RecordReadMap::~RecordReadMap() {
    Forget();
}

void RecordReadMap::Forget() {
    if (base_ != nullptr) {
        munmap(const_cast<std::uint8_t*>(base_), length_);
    }
    base_ = nullptr;
    length_ = 0;
    touched_ = 0;
    lastBlock_ = SIZE_MAX;
}

void RecordReadMap::Touch(std::size_t offset) {
    // A fault maps the cached pages around it as well (64 KiB by the kernel's default), so each
    // read in a block other than the last one's is counted as a block made resident.
    constexpr std::size_t kFaultAroundBytes = std::size_t{64} << 10;
    const std::size_t block = offset / kFaultAroundBytes;
    if (block == lastBlock_) {
        return;
    }
    lastBlock_ = block;
    touched_ += 2 * kFaultAroundBytes;  // a record can straddle two blocks
    if (touched_ > kMappedBytesKept) {
        madvise(const_cast<std::uint8_t*>(base_), length_, MADV_DONTNEED);
        touched_ = 0;
        lastBlock_ = SIZE_MAX;
    }
}

void RecordReadMap::Map(int descriptor, std::int64_t fileLength) {
    Forget();
    void* mapped =
        mmap(nullptr, static_cast<std::size_t>(fileLength), PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped != MAP_FAILED) {
        base_ = static_cast<const std::uint8_t*>(mapped);
        length_ = static_cast<std::size_t>(fileLength);
    }
}

bool RecordReadMap::Read(int descriptor, std::int64_t offset, std::size_t count, void* buffer) {
    if (offset < 0 || descriptor < 0) {
        return false;
    }
    const auto end = static_cast<std::size_t>(offset) + count;
    if (end > length_) {
        struct stat status {};
        if (fstat(descriptor, &status) != 0 || static_cast<std::size_t>(status.st_size) < end ||
            static_cast<std::size_t>(status.st_size) < length_ + length_ / 8) {
            return false;
        }
        Map(descriptor, status.st_size);
        if (end > length_) {
            return false;
        }
    }
    Touch(static_cast<std::size_t>(offset));
    std::memcpy(buffer, base_ + offset, count);
    return true;
}

void RecordReadMap::Prefetch(std::int64_t offset) const {
    // A few lines start the fetch; the processor's own prefetching carries the copy on from there.
    constexpr std::size_t kLines = 8;
    if (offset < 0 || static_cast<std::size_t>(offset) + kLines * 64 > length_) {
        return;
    }
    for (std::size_t line = 0; line < kLines; ++line) {
        __builtin_prefetch(base_ + offset + line * 64);
    }
}
