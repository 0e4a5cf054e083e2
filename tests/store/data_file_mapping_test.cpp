// The mappings through which records are read (the store's own, and the scan a reader thread makes
// of every slot) hold only a bounded share of the data file in the process's memory, however much
// of the file is read.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "store/record_read_map.h"
#include "store/store_record_scan.h"
#include "store_test_support.h"

namespace {

// The file-backed pages this process has resident (RssFile of /proc/self/status), in bytes.
std::int64_t ResidentFileBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssFile:", 0) == 0) {
            return std::stoll(line.substr(8)) * 1024;
        }
    }
    return -1;
}

// Slack for the rest of the process (libraries paged in by the reads' own code).
constexpr std::int64_t kSlack = std::int64_t{8} << 20;

// Records of the library's length in a file three times what the record map may keep, each
// telling its number.
class DataFileMapping : public StoreTest {
  protected:
    static constexpr std::int64_t kRecords =
        3 * static_cast<std::int64_t>(kMappedBytesKept) / kLibraryRecordLength;
    void SetUp() override {
        StoreTest::SetUp();
        std::ofstream out(Path(), std::ios::binary);
        std::vector<char> record(kLibraryRecordLength);
        for (std::int64_t n = 0; n < kRecords; ++n) {
            std::fill(record.begin(), record.end(), static_cast<char>(n % 251));
            std::copy_n(reinterpret_cast<const char*>(&n), sizeof n, record.begin());
            out.write(record.data(), static_cast<std::streamsize>(record.size()));
        }
    }
    std::filesystem::path Path() const { return File("BIG.DAT"); }
};

TEST_F(DataFileMapping, TheRecordMapKeepsABoundedShareResidentWhateverIsRead) {
    const int fd = ::open(Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::int64_t before = ResidentFileBytes();
    ASSERT_GE(before, 0);

    std::vector<std::int64_t> order(static_cast<std::size_t>(kRecords));
    for (std::int64_t n = 0; n < kRecords; ++n) {
        order[static_cast<std::size_t>(n)] = n;
    }
    std::vector<std::int64_t> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    struct Walk {
        const char* what;
        const std::vector<std::int64_t>& records;
    };
    RecordReadMap map;
    for (const Walk& walk : {Walk{"in file order", order}, Walk{"at random", shuffled}}) {
        SCOPED_TRACE(walk.what);
        std::int64_t most = 0;
        std::vector<char> record(kLibraryRecordLength);
        for (const std::int64_t n : walk.records) {
            ASSERT_TRUE(map.Read(fd, n * kLibraryRecordLength, record.size(), record.data()));
            std::int64_t told = -1;
            std::copy_n(record.begin(), sizeof told, reinterpret_cast<char*>(&told));
            ASSERT_EQ(told, n);
            ASSERT_EQ(record.back(), static_cast<char>(n % 251));
            if (n % 64 == 0) {
                most = std::max(most, ResidentFileBytes() - before);
            }
        }
        EXPECT_LE(most, static_cast<std::int64_t>(kMappedBytesKept) + kSlack);
    }
    map.Forget();
    ::close(fd);
}

TEST_F(DataFileMapping, AScanOfEverySlotKeepsABoundedShareResident) {
    const std::int64_t before = ResidentFileBytes();
    ASSERT_GE(before, 0);
    std::int64_t most = 0;
    std::int64_t visited = 0;
    const std::atomic<bool> stop = false;
    ASSERT_TRUE(StoreScanRecords(Name("BIG"), kLibraryRecordLength, kLibraryRecordLength, stop,
                                 [&](std::int32_t n, std::span<const std::uint8_t> bytes) {
                                     std::int64_t told = -1;
                                     std::copy_n(bytes.begin(), sizeof told,
                                                 reinterpret_cast<std::uint8_t*>(&told));
                                     EXPECT_EQ(told, n);
                                     EXPECT_EQ(bytes.back(), static_cast<std::uint8_t>(n % 251));
                                     ++visited;
                                     if (n % 64 == 0) {
                                         most = std::max(most, ResidentFileBytes() - before);
                                     }
                                 }));
    EXPECT_EQ(visited, kRecords - 1) << "every slot after the header's";
    // Two windows of 16 MiB at most.
    EXPECT_LE(most, (std::int64_t{32} << 20) + kSlack);
}

}  // namespace
