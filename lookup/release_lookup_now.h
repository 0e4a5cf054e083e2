#pragma once
// A lookup for a program without windows (plavona-rip): the disc asked about with the player's
// [Lookup] settings and waited for on a local event loop, which ends when the lookup answers or
// its time limit passes. Needs a QCoreApplication. With several releases the first is taken (the
// database's best); the note says which, or why none was found, in words for the log.
#include <optional>
#include <string>

#include "disc/disc_toc.h"
#include "disc/release_facts.h"
#include "lookup/lookup_clock.h"
#include "lookup/lookup_settings.h"

struct ReleaseLookupNow {
    std::optional<ReleaseFacts> facts;
    std::string note;
};

ReleaseLookupNow LookUpReleaseNow(const DiscToc& toc, const LookupSettings& settings,
                                  LookupClock& clock);
