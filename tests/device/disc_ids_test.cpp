// The MusicBrainz and freedb ids of a table of contents.
#include "device/disc_ids.h"

#include <gtest/gtest.h>

namespace {

// A six-track disc whose ids both databases publish.
const std::vector<DiscFrame> kSixStarts = {150, 15363, 32314, 46592, 63414, 80489};
// The lead-out of the same disc, counted in frames like the starts, lead-in included.
constexpr DiscFrame kSixLeadOut = 95462;

TEST(DiscIds, OfAKnownDiscMatchTheDatabases) {
    // Tracks 1 to 6, one start per track.
    const auto ids = ComputeDiscIds(1, 6, kSixStarts, kSixLeadOut);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->musicBrainz, "49HHV7Eb8UKF3aQiNmu1GR8vKTY-");
    EXPECT_EQ(ids->freedb, "3404f606");
}

TEST(DiscIds, FromADriveTableOfContents) {
    DiscToc toc;
    toc.firstTrack = 1;
    toc.lastTrack = 6;
    for (size_t i = 0; i < kSixStarts.size(); ++i) {
        // The track lengths are left at 0 and the id still matches, so they take no part in it.
        toc.tracks.push_back({static_cast<int>(i + 1), true, kSixStarts[i], 0});
    }
    toc.leadOut = kSixLeadOut;
    const auto ids = ComputeDiscIds(toc);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->musicBrainz, "49HHV7Eb8UKF3aQiNmu1GR8vKTY-");
}

TEST(DiscIds, NoneForATableNoDiscCanHave) {
    struct Case {
        const char* what;
        int first, last;
        std::vector<DiscFrame> starts;
        DiscFrame leadOut;
    };
    // Each case breaks one rule: at least one track, track numbers within 1..99, a start for each
    // track, starts that rise, and a lead-out after the last start.
    const Case cases[] = {
        {"no tracks", 1, 0, {}, 1000},
        {"track 0", 0, 1, {150, 300}, 1000},
        {"track 100", 99, 100, {150, 300}, 1000},
        {"fewer starts than tracks", 1, 3, {150, 300}, 1000},
        {"starts that fall", 1, 2, {300, 150}, 1000},
        {"a lead-out before the last start", 1, 2, {150, 300}, 200},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ComputeDiscIds(c.first, c.last, c.starts, c.leadOut)) << c.what;
    }
}

}  // namespace
