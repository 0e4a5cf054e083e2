/*
 * Reads, writes and creates the 16-byte mark at offset 64 of a data file, opening the file anew on
 * each call. Writing nullopt stores zeros, which reading then reports as no mark.
 */
#include "library/facts_store_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <random>

#include "platform/core/unique_fd.h"
#include "store/little_endian.h"

namespace {

constexpr off_t kMarkOffset = 64;
constexpr std::size_t kMarkSize = 16;
constexpr char kMagic[8] = {'P', 'L', 'V', 'F', 'A', 'C', 'T', 'S'};

}  // namespace

bool ReadFactsMark(const std::string& dataFile, std::optional<uint64_t>& mark) {
    mark.reset();
    const UniqueFd fd(::open(dataFile.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    std::array<uint8_t, kMarkSize> bytes{};
    const ssize_t got = ::pread(fd.get(), bytes.data(), bytes.size(), kMarkOffset);
    if (got < 0) {
        return false;
    }
    // A short read or a wrong magic is not an error: the call returns true with the mark left
    // empty.
    if (static_cast<std::size_t>(got) < bytes.size() ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return true;  // a short file or zeros: no mark
    }
    // The id is two little-endian 32-bit halves, with the low half at byte 8.
    const uint64_t id = static_cast<uint32_t>(LoadInt32(&bytes[8])) |
                        (static_cast<uint64_t>(static_cast<uint32_t>(LoadInt32(&bytes[12]))) << 32);
    // An id of 0 reads as no mark, so NewFactsMarkId draws again until it gets a nonzero id.
    if (id != 0) {
        mark = id;
    }
    return true;
}

bool WriteFactsMark(const std::string& dataFile, std::optional<uint64_t> mark) {
    const UniqueFd fd(::open(dataFile.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    std::array<uint8_t, kMarkSize> bytes{};
    if (mark) {
        std::memcpy(bytes.data(), kMagic, sizeof kMagic);
        StoreInt32(&bytes[8], static_cast<int32_t>(static_cast<uint32_t>(*mark)));
        StoreInt32(&bytes[12], static_cast<int32_t>(static_cast<uint32_t>(*mark >> 32)));
    }
    // Succeeds only when all 16 bytes are written and fdatasync succeeds.
    return ::pwrite(fd.get(), bytes.data(), bytes.size(), kMarkOffset) ==
               static_cast<ssize_t>(bytes.size()) &&
           ::fdatasync(fd.get()) == 0;
}

uint64_t NewFactsMarkId() {
    std::random_device device;
    // Seeds the generator from two 32-bit draws, one shifted into the high half.
    std::mt19937_64 bits((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t id = 0;
    while (id == 0) {
        id = bits();
    }
    return id;
}
