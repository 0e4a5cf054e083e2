#pragma once
// Totals, averages and extremes over the library, shown by the library information dialog and
// printed in the report.
#include <cstdint>
#include <string>

#include "library/disc_record.h"

struct LibraryStatistics {
    int32_t totalDiscs = 0;
    double totalSongs = 0.0;
    double totalCost = 0.0;
    double totalHours = 0.0;
    int16_t totalMinutes = 0;  // 0..59, beside totalHours
    int16_t totalSeconds = 0;  // 0..59
    // "mm:ss" texts of up to 5 characters; "00:00" when there is nothing to measure.
    std::string averageDiscLength = "00:00";
    std::string averageSongLength = "00:00";
    std::string shortestDisc = "00:00";
    std::string longestDisc = "00:00";
    std::string shortestSong = "00:00";
    std::string longestSong = "00:00";
};

// Builds the statistics one record at a time, so that it can be fed from the store or from a list.
class LibraryStatisticsBuilder {
  public:
    void Add(const DiscRecord& record);
    // totalDiscs is the caller's (the store's count of live records).
    LibraryStatistics Finish(int32_t totalDiscs) const;

  private:
    LibraryStatistics totals_;
    double totalMinutesAsReal_ = 0.0;
    bool haveDisc_ = false;
    bool haveSong_ = false;
    double shortestDisc_ = 0.0, longestDisc_ = 0.0;
    double shortestSong_ = 0.0, longestSong_ = 0.0;
};

// A length in minutes as "mm:ss": whole minutes, then the seconds of the fraction, each as
// TwoDigits.
std::string MinutesAsTimeText(double minutes);
