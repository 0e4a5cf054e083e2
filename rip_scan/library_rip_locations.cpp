/*
 * Records where a disc's rip is in its facts, unless the facts already name this path or name
 * another path that still exists.
 */
#include "rip_scan/library_rip_locations.h"

#include <system_error>

#include "library/library_disc_facts.h"

bool LibraryRipLocations::KeepRipLocation(const std::string& identityKey,
                                          const std::filesystem::path& rip) {
    DiscFacts facts;
    // With no facts for the identity, nothing is written and false is returned.
    if (!LibraryDiscFactsOfIdentity(identityKey, facts)) {
        return false;
    }
    const std::string place = rip.string();
    if (facts.ripSheet == place) {
        return true;
    }
    std::error_code ec;
    // With an error_code, exists does not throw, and an error counts as gone, so the stored place
    // is replaced.
    if (!facts.ripSheet.empty() && std::filesystem::exists(facts.ripSheet, ec)) {
        return true;
    }
    facts.ripSheet = place;
    facts.ripVerdict.clear();  // it was the verdict of the rip that is gone
    return LibraryKeepDiscFactsOfIdentity(identityKey, facts);
}
