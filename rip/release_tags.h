#pragma once
// The tags music players and taggers find an album by, named as MusicBrainz Picard writes them,
// from the facts of the release that the disc was looked up as. The texts go in whole (the
// library record's short fields never cut a tag).
#include "disc/release_facts.h"
#include "rip/rip_plan.h"

// Fills what `texts` does not know yet (artist, title, songs and their artists, genre, ISRCs, the
// catalogue number) from `facts`, and adds the release's tags to every file and each song's to
// its own. Texts the person typed are kept: fill them in first.
void AddReleaseFacts(const ReleaseFacts& facts, RipTexts& texts);
