/*
 * Checks BuildDiscToc, which turns a RawToc of sector addresses into a DiscToc of disc frames.
 * Each start gains the 150-frame lead-in, and each track runs to the next track's start or, for
 * the last one, to the lead-out. The first track number need not be 1. A parameterized suite
 * spoils a valid three-track table one way at a time and expects each to be refused, and a last
 * case shows the lead-out limit is inclusive.
 */
#include "device/cdrom/cdrom_toc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Three tracks at sectors 0, 16500 and 30000, the third a data track, with the lead-out at 40000.
RawToc ThreeTracks() {
    return RawToc{.firstTrack = 1,
                  .lastTrack = 3,
                  .tracks = {{.number = 1, .audio = true, .startLsn = 0},
                             {.number = 2, .audio = true, .startLsn = 16500},
                             {.number = 3, .audio = false, .startLsn = 30000}},
                  .leadOutLsn = 40000};
}

TEST(CdromToc, CountsTheLeadInAndRunsEachTrackToTheNext) {
    const std::optional<DiscToc> toc = BuildDiscToc(ThreeTracks());
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->firstTrack, 1);
    EXPECT_EQ(toc->lastTrack, 3);
    ASSERT_EQ(toc->tracks.size(), 3u);
    EXPECT_EQ(toc->tracks[0].start, 150);  // 00:02:00
    // Lengths are differences of starts: 16500 - 0, 30000 - 16500, and 40000 - 30000 for the last
    // track, which runs to the lead-out.
    EXPECT_EQ(toc->tracks[0].length, 16500);
    EXPECT_EQ(toc->tracks[1].start, 16650);
    EXPECT_EQ(toc->tracks[1].length, 13500);
    EXPECT_EQ(toc->tracks[2].start, 30150);
    EXPECT_EQ(toc->tracks[2].length, 10000);
    EXPECT_FALSE(toc->tracks[2].audio);
    EXPECT_EQ(toc->leadOut, 40150);
}

TEST(CdromToc, KeepsADiscWhoseFirstTrackNumberIsNotOne) {
    RawToc raw = ThreeTracks();
    raw.firstTrack = 5;
    raw.lastTrack = 7;
    for (int i = 0; i < 3; ++i) {
        raw.tracks[static_cast<size_t>(i)].number = 5 + i;
    }
    const std::optional<DiscToc> toc = BuildDiscToc(raw);
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->tracks[0].number, 5);
    EXPECT_EQ(toc->lastTrack, 7);
}

// what names both the case and, through the name generator below, the test, so it must stay
// letters, digits and underscores.
struct BadToc {
    std::string what;
    std::function<void(RawToc&)> spoil;
};

class CdromTocRefuses : public ::testing::TestWithParam<BadToc> {};

TEST_P(CdromTocRefuses, ATableNoDiscCouldHave) {
    RawToc raw = ThreeTracks();
    GetParam().spoil(raw);
    EXPECT_FALSE(BuildDiscToc(raw));
}

// Each case breaks one rule. Numbers must run on by one from firstTrack to lastTrack, and
// firstTrack cannot be 0. Starts must strictly rise and not be negative, and the lead-out must lie
// beyond the last start. The lead-out plus lead-in cannot pass kLastDiscFrame, and no track number
// may exceed 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, CdromTocRefuses,
    ::testing::Values(BadToc{"NoTracks", [](RawToc& t) { t.tracks.clear(); }},
                      BadToc{"NumbersSkip", [](RawToc& t) { t.tracks[1].number = 3; }},
                      BadToc{"LastTrackDisagrees", [](RawToc& t) { t.lastTrack = 4; }},
                      BadToc{"FirstTrackZero", [](RawToc& t) { t.firstTrack = 0; }},
                      BadToc{"StartsDoNotRise", [](RawToc& t) { t.tracks[2].startLsn = 16500; }},
                      BadToc{"NegativeStart", [](RawToc& t) { t.tracks[0].startLsn = -10; }},
                      BadToc{"LeadOutBeforeLastTrack", [](RawToc& t) { t.leadOutLsn = 30000; }},
                      BadToc{"LeadOutPast99Minutes",
                             [](RawToc& t) { t.leadOutLsn = kLastDiscFrame + 1 - kLeadInFrames; }},
                      BadToc{"TrackPast99",
                             [](RawToc& t) {
                                 // Track numbers 98, 99 and 100 run on by one, so only the number
                                 // 100 breaks a rule here.
                                 t.firstTrack = 98;
                                 t.lastTrack = 100;
                                 for (int i = 0; i < 3; ++i) {
                                     t.tracks[static_cast<size_t>(i)].number = 98 + i;
                                 }
                             }}),
    [](const ::testing::TestParamInfo<BadToc>& info) { return info.param.what; });

TEST(CdromToc, AcceptsALeadOutAtTheLastPossibleFrame) {
    RawToc raw = ThreeTracks();
    // leadOut then lands exactly on kLastDiscFrame, one frame below the refused case above.
    raw.leadOutLsn = kLastDiscFrame - kLeadInFrames;  // 99:59:74
    EXPECT_TRUE(BuildDiscToc(raw));
}

}  // namespace
