/*
 * Checks that LibraryStatisticsBuilder sums the discs passed to Add, and that Finish turns those
 * sums into totals, averages and extremes. It also checks how MinutesAsTimeText formats minutes as
 * MM:SS text. The expected values read the fourth and fifth TrackTimes values as a song's minutes
 * and seconds. Seconds carry into minutes, and minutes carry into hours.
 */
#include "library/library_statistics.h"

#include <gtest/gtest.h>

namespace {

// Builds a disc whose songs fill songTable from slot 0 in list order, with songCount counting
// them. The cost defaults to zero for tests that ignore it.
DiscRecord DiscWithSongs(std::initializer_list<TrackTimes> songs, double cost = 0.0) {
    DiscRecord record;
    record.cost = cost;
    for (const TrackTimes& times : songs) {
        record.songTable[record.songCount++].times = times;
    }
    return record;
}

TEST(LibraryStatistics, PlayTimeCarriesMinutesIntoHours) {
    LibraryStatisticsBuilder builder;
    for (int i = 0; i < 10; ++i) {
        builder.Add(DiscWithSongs({{0, 2, 0, 40, 0, 0}, {40, 2, 0, 39, 0, 0}}, 10.5));
    }
    // Each of the ten discs has songs of 40 and 39 minutes. The 790 minutes make 13 hours 10
    // minutes and an average disc of 79 minutes. Spread over 20 songs they give 39.5 minutes,
    // shown as 39:30.
    const LibraryStatistics s = builder.Finish(10);
    EXPECT_EQ(s.totalDiscs, 10);
    EXPECT_EQ(s.totalSongs, 20.0);
    EXPECT_DOUBLE_EQ(s.totalCost, 105.0);
    EXPECT_EQ(s.totalHours, 13.0);
    EXPECT_EQ(s.totalMinutes, 10);
    EXPECT_EQ(s.totalSeconds, 0);
    EXPECT_EQ(s.averageDiscLength, "79:00");
    EXPECT_EQ(s.averageSongLength, "39:30");
}

TEST(LibraryStatistics, SecondsCarryIntoMinutes) {
    LibraryStatisticsBuilder builder;
    builder.Add(DiscWithSongs({{0, 0, 0, 0, 45, 0}}));
    builder.Add(DiscWithSongs({{0, 0, 0, 59, 30, 0}}));
    // 45 seconds plus 59 minutes 30 seconds is 59 minutes 75 seconds, which carries to 1 hour, 0
    // minutes and 15 seconds.
    const LibraryStatistics s = builder.Finish(2);
    EXPECT_EQ(s.totalHours, 1.0);
    EXPECT_EQ(s.totalMinutes, 0);
    EXPECT_EQ(s.totalSeconds, 15);
}

TEST(LibraryStatistics, ExtremesOfDiscsAndSongs) {
    LibraryStatisticsBuilder builder;
    builder.Add(DiscWithSongs({{0, 0, 0, 3, 20, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 7, 5, 0}}));
    builder.Add(DiscWithSongs({{0, 0, 0, 4, 0, 0}}));
    const LibraryStatistics s = builder.Finish(2);
    EXPECT_EQ(s.longestSong, "07:05");
    EXPECT_EQ(s.shortestSong, "00:00");  // an empty second song is the shortest, not skipped
    EXPECT_EQ(s.longestDisc, "10:25");
    EXPECT_EQ(s.shortestDisc, "04:00");
}

TEST(LibraryStatistics, EmptyLibraryAndSonglessDiscsShowZeroTimes) {
    const LibraryStatistics empty = LibraryStatisticsBuilder().Finish(0);
    LibraryStatisticsBuilder songless;
    songless.Add(DiscWithSongs({}));
    const LibraryStatistics noSongs = songless.Finish(1);
    for (const LibraryStatistics& s : {empty, noSongs}) {
        EXPECT_EQ(s.averageDiscLength, "00:00");
        EXPECT_EQ(s.averageSongLength, "00:00");
        EXPECT_EQ(s.shortestDisc, "00:00");
        EXPECT_EQ(s.longestDisc, "00:00");
        EXPECT_EQ(s.shortestSong, "00:00");
        EXPECT_EQ(s.longestSong, "00:00");
        EXPECT_EQ(s.totalHours, 0.0);
    }
    EXPECT_EQ(noSongs.totalDiscs, 1);
}

TEST(MinutesAsTimeText, TruncatesSecondsWithoutLosingExactOnes) {
    const struct {
        double minutes;
        const char* text;
    } cases[] = {
        {45.0 + 7.0 / 60, "45:07"},
        {3.0 + 20.0 / 60, "03:20"},
        {0.999, "00:59"},
        {125.5, "12:30"},
        {0.0, "00:00"},
        {-2.0, "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MinutesAsTimeText(c.minutes), c.text) << c.minutes;
    }
}

}  // namespace
