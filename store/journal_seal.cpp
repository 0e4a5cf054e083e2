// The seal that makes a journal replayable: whole, and written for the data file beside it.
#include <sys/stat.h>

#include "store/journal_format.h"
#include "store/little_endian.h"
#include "store/store_file.h"
#include "store/store_status.h"

namespace {

void StoreUint64(std::uint8_t* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Byte 7 is shifted in first, so after eight steps it sits highest, matching the little-endian
// order of StoreUint64.
std::uint64_t LoadUint64(const std::uint8_t* p) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// LoadInt32's bits are taken as unsigned, so that a stored check sum compares with JournalCrc32's
// result bit for bit.
std::uint32_t LoadUint32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(LoadInt32(p));
}

}  // namespace

// This is a bitwise CRC-32 with the reflected polynomial, inverted on the way in and on the way
// out. The first inversion undoes the last one, so passing an earlier result as crc continues that
// sum: a call over n bytes, then one over the next m bytes, equals one call over all n + m.
std::uint32_t JournalCrc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is XORed in only when a 1 is shifted out.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void SealJournal(std::vector<std::uint8_t>& journal, std::int64_t dataFileSize,
                 std::uint64_t dataFileIdentity) {
    std::uint8_t end[2];
    StoreUint16(end, kJournalEndMark);
    journal.insert(journal.end(), end, end + 2);
    std::uint8_t seal[kJournalSealSize];
    StoreUint64(seal, static_cast<std::uint64_t>(dataFileSize));
    StoreUint64(seal + 8, dataFileIdentity);
    // The sum covers byte 0, every record, the end mark and the seal's 16 bytes of size and
    // identity, that is every byte before the sum, which is the span JournalRefusal checks.
    const std::uint32_t crc = JournalCrc32(journal.data(), journal.size());
    const std::uint32_t sealed = JournalCrc32(seal, 16, crc);
    StoreInt32(seal + 16, static_cast<std::int32_t>(sealed));
    journal.insert(journal.end(), seal, seal + kJournalSealSize);
}

// The identity is the file's inode number. It is 0 for a negative descriptor or a failed fstat,
// and JournalRefusal never accepts 0 as a match.
std::uint64_t JournalFileIdentity(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_ino);
}

std::string JournalRefusal(StoreFile& journal, StoreFile& dataFile) {
    const std::int64_t size = journal.Size();
    const std::int64_t dataSize = dataFile.Size();
    // One check after both Size calls catches a failure of either.
    if (StoreFailed()) {
        return "it cannot be read";
    }
    // The smallest whole journal is 23 bytes: byte 0, the 2-byte end mark and the 20-byte seal.
    const std::int64_t smallest =
        kJournalFirstRecord + 2 + static_cast<std::int64_t>(kJournalSealSize);
    if (size < smallest) {
        return "it is too short to be whole";
    }
    if (size > kLargestJournal) {
        return "it is larger than any journal of this library";
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!journal.ReadAt(0, bytes.size(), bytes.data())) {
        return "it cannot be read";
    }
    const std::uint8_t* seal = bytes.data() + bytes.size() - kJournalSealSize;
    if (LoadUint16(seal - 2) != kJournalEndMark) {
        return "it does not end with its end mark and seal";
    }
    if (JournalCrc32(bytes.data(), bytes.size() - 4) != LoadUint32(seal + 16)) {
        return "its check sum is wrong";
    }
    const std::uint64_t identity = JournalFileIdentity(dataFile.Descriptor());
    if (identity == 0 || LoadUint64(seal + 8) != identity) {
        return "it was written for another data file";
    }
    // The size is compared with the data file's size now, so a journal sealed for a data file that
    // has since grown or shrunk is refused.
    if (static_cast<std::int64_t>(LoadUint64(seal)) != dataSize) {
        return "it was written for a data file of another size";
    }
    return {};
}
