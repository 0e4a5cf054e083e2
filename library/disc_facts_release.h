#pragma once
// The release a lookup chose for a disc (disc/release_facts.h) as the library keeps it with the
// disc (DiscFacts), and back, so that a saved disc is tagged from the release the person chose
// when it was looked up.
#include <string_view>
#include "disc/release_facts.h"

#include "library/disc_facts.h"

// `kept` with the release's ids, date, label, catalogue number, barcode and its tracks' ids and
// ISRCs in place of its own; its rip and whole texts stay.
DiscFacts DiscFactsOfRelease(const ReleaseFacts& release, DiscFacts kept);

// The release `facts` were kept from; Empty() when they hold none. The facts are outside input (an
// import, a damaged store): an id that is not a MusicBrainz id is left out, since ids go into
// addresses and file names.
ReleaseFacts ReleaseFactsOfDisc(const DiscFacts& facts);

// True for a MusicBrainz id: 36 lower-case hex digits and dashes.
bool IsMusicBrainzId(std::string_view id);
