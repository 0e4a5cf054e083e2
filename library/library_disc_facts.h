#pragma once
// The facts of the open library's discs (disc_facts.h) for the code that learns them: a lookup,
// a rip and its verification. Each is kept with the disc in the disc facts store and goes with it
// through export, import and repair.
#include <cstdint>
#include <string>

#include "library/disc_facts.h"

// The facts of the disc at record `recordNumber`; false (no message) when it cannot be read.
bool LibraryDiscFacts(int32_t recordNumber, DiscFacts& facts);
// The same for the disc whose identity entry is `identityKey`.
bool LibraryDiscFactsOfIdentity(const std::string& identityKey, DiscFacts& facts);

// Keeps `facts` as the facts of the disc at record `recordNumber` (its record and texts as they
// are) and commits, as a change of the disc: a failure is shown with the modify message and leaves
// the disc as it was.
bool LibraryKeepDiscFacts(int32_t recordNumber, const DiscFacts& facts);
bool LibraryKeepDiscFactsOfIdentity(const std::string& identityKey, const DiscFacts& facts);
