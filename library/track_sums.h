#pragma once
// Adding up track lengths.
#include <cstdint>

#include "disc/disc_time.h"
#include "library/disc_record.h"

// The lengths of songs 1..songCount added up; leftover frames (under a second) are dropped.
MinSec SumTrackLengths(int songCount, const SongTable& songTable);

// minutes * 60 + seconds, and one more when frames pass half a second (more than 37). `track` is
// carried for the callers' convenience and does not change the result.
int32_t RoundedSeconds(int track, int minutes, int seconds, int frames);
