// Built only by the include-path test, which expects it to compile: its target links the disc
// folder, whose header it includes by its path from the source root.
#include "disc/track_times.h"

int LinkedHeaderProbe() {
    return static_cast<int>(sizeof(TrackTimes));
}
