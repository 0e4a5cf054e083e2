#include "library/record_check.h"

#include <gtest/gtest.h>

#include "library/disc_record.h"

namespace {

// A cost is sound when the 6 characters it is shown in read back as the cost: what a person
// types into the cost entry ("1234", "-999.9") must never make the disc damage.
TEST(RecordCheck, ACostFitsWhenItsShownTextReadsBackAsTheCost) {
    const struct {
        double cost;
        bool fits;
    } cases[] = {
        {0.0, true},      {9.99, true},     {999.99, true},     {1234.0, true},
        {-999.9, true},   {12345.0, true},  {123456.0, true},   {1234.5, true},
        {1234.56, false}, {12345.6, false}, {1234567.0, false}, {1000000.0, false},
        {-1234.5, false}, {0.001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        DiscRecord record;
        record.artist = "Artist";
        record.title = "Title";
        record.cost = c.cost;
        const DiscRecordBytes bytes = SerializeDiscRecord(record);
        const std::vector<std::string> faults = DiscRecordFaults(bytes);
        if (c.fits) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults.front(), "the cost does not fit its 6 characters");
        }
    }
}

}  // namespace
