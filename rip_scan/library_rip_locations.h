#pragma once
// Where each scanned disc's rip is, kept in the disc's facts (library/disc_facts.h) in the open
// library. The change is made as any change of the disc, so inside the scan's held commits it goes
// into the scan's batch and a disc and its rip's place are committed together.
#include "rip_scan/rip_locations.h"

class LibraryRipLocations : public RipLocations {
  public:
    // A disc that already has a rip keeps it while that rip is still on disk: a collection may hold
    // the same disc twice, and the place a person's own rip was saved to stays its place. A rip
    // that is gone from where it was is replaced by the one found now, whose verdict is not known
    // yet.
    bool KeepRipLocation(const std::string& identityKey, const std::filesystem::path& rip) override;
};
