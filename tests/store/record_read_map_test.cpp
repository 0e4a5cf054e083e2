// The mapping through which records are read holds only a bounded share of the data file in the
// process's memory, however much of the file a walk reads.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "store/record_read_map.h"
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

class RecordReadMapTest : public StoreTest {};

TEST_F(RecordReadMapTest, KeepsABoundedShareOfTheFileResidentWhateverIsRead) {
    // Records of the library's length in a file three times what the mapping may keep, each
    // telling its number.
    constexpr std::int64_t kRecords =
        3 * static_cast<std::int64_t>(kMappedBytesKept) / kLibraryRecordLength;
    const std::filesystem::path path = File("BIG.DAT");
    {
        std::ofstream out(path, std::ios::binary);
        std::vector<char> record(kLibraryRecordLength);
        for (std::int64_t n = 0; n < kRecords; ++n) {
            std::fill(record.begin(), record.end(), static_cast<char>(n % 251));
            std::copy_n(reinterpret_cast<const char*>(&n), sizeof n, record.begin());
            out.write(record.data(), static_cast<std::streamsize>(record.size()));
        }
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::int64_t before = ResidentFileBytes();
    ASSERT_GE(before, 0);

    std::vector<std::int64_t> order(static_cast<std::size_t>(kRecords));
    for (std::int64_t n = 0; n < kRecords; ++n) {
        order[static_cast<std::size_t>(n)] = n;
    }
    std::vector<std::int64_t> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    // Slack for the rest of the process (libraries paged in by the reads' own code).
    constexpr std::int64_t kSlack = std::int64_t{8} << 20;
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

}  // namespace
