#pragma once
// The times the panel shows, worked out from the track table in whole minutes and seconds
// (frames are ignored, as on the display).
#include "device/cd_audio_state.h"
#include "disc/disc_time.h"
#include "disc/track_times.h"

// a - b, with one borrow of 60 seconds from the minutes when the seconds go negative.
MinSec SubtractMinSec(MinSec a, MinSec b);

// Where track `track` ends (its start plus its length, frames carried into the seconds and
// seconds into the minutes); 0:00 for track 0 or a number outside the table.
MinSec TrackEndMinSec(const TrackTable& table, int track);

// The disc's duration: the end of the last track less track 1's start seconds; 0:00 with no
// tracks.
MinSec DiscLength(const TrackTable& table, int tracksOnDisc);

// The track time group: time left in the track while playing or paused, the track's length while
// stopped, 0:00 otherwise or for track 0.
MinSec TrackTimeShown(const CdAudioState& state, const DiscPosition& position);

// The disc's duration less the position.
MinSec DiscRemaining(const CdAudioState& state, const DiscPosition& position);

// Where the stopped panel puts the elapsed time for a chosen track: its start, except that
// track 1 reads from the disc's first second.
DiscPosition StoppedTrackPosition(const TrackTable& table, int track);
