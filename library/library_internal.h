#pragma once
// What the library's own files share beyond its public interface.
#include <array>
#include <string>

#include "disc/track_times.h"
#include "library/disc_keys.h"
#include "store/record_store.h"

// The layout of the library's store: four indexes of 25 (unique), 60, 60 and 75 characters.
std::array<StoreIndexSpec, kLibraryIndexCount> LibraryIndexSpecs();

// Makes `store` the open library (a store opened by the repair).
void LibraryAdoptStore(RecordStore* store);

// The first identity of formula 2..5 not yet in index 1. False when all four are taken or the
// index cannot be read (the store's code in LibraryStoreCalls::LastError()).
bool ChooseIdentity(const TrackTable& table, int trackCount, std::string& identity);
