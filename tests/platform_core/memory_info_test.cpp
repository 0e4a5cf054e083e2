// Reading the memory figures out of the kernel's meminfo text.
#include <gtest/gtest.h>

#include "platform/core/memory_info.h"

namespace {

const char kSample[] =
    "MemTotal:        8049512 kB\n"
    "MemFree:          402044 kB\n"
    "MemAvailable:    5123456 kB\n"
    "HugePages_Total:       0\n"
    "Broken:         12x kB\n"
    "Huge:  99999999999999999999 kB\n"
    "Enormous:  9223372036854775807 kB";

TEST(MeminfoBytes, ReadsAFieldInKilobytesAsBytes) {
    struct Case {
        const char* field;
        int64_t bytes;
    };
    const Case cases[] = {
        {"MemTotal", 8049512LL * 1024},
        {"MemAvailable", 5123456LL * 1024},
        {"MemFree", 402044LL * 1024},
        {"Mem", -1},              // only whole names match
        {"Missing", -1},          // not there at all
        {"HugePages_Total", -1},  // a count, not a size
        {"Broken", -1},
        {"Huge", -1},      // does not fit in 64 bits
        {"Enormous", -1},  // fits as kilobytes but not as bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeminfoBytes(kSample, c.field), c.bytes) << c.field;
    }
    EXPECT_EQ(MeminfoBytes("", "MemTotal"), -1);
}

TEST(SystemMemoryBytes, ReadsThisMachinesFigures) {
    const int64_t total = SystemMemoryBytes("MemTotal");
    const int64_t available = SystemMemoryBytes("MemAvailable");
    EXPECT_GT(total, 0);
    EXPECT_GE(available, 0);
    EXPECT_LE(available, total);
}

}  // namespace
