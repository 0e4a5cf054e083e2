/*
 * Reads a disc's facts from its record, found by record number or through its identity entry, and
 * replaces them by rewriting the whole record through LibraryUpdateDisc, with the record as read
 * passed as the old one.
 */
#include "library/library_disc_facts.h"

#include "library/library.h"

bool LibraryDiscFacts(int32_t recordNumber, DiscFacts& facts) {
    DiscRecord record;
    if (!LibraryReadDisc(recordNumber, record)) {
        return false;
    }
    facts = record.facts;
    return true;
}

bool LibraryDiscFactsOfIdentity(const std::string& identityKey, DiscFacts& facts) {
    const LibraryFindResult found = LibraryFindIdentity(identityKey);
    return found.found && LibraryDiscFacts(found.recordNumber, facts);
}

bool LibraryKeepDiscFacts(int32_t recordNumber, const DiscFacts& facts) {
    DiscRecord saved;
    if (!LibraryReadDisc(recordNumber, saved)) {
        return false;
    }
    // Facts already held return true without writing or committing anything, so keeping unchanged
    // facts never shows a failure.
    if (saved.facts == facts) {
        return true;
    }
    DiscRecord changed = saved;
    changed.facts = facts;
    return LibraryUpdateDisc(changed, saved, recordNumber).stored;
}

bool LibraryKeepDiscFactsOfIdentity(const std::string& identityKey, const DiscFacts& facts) {
    const LibraryFindResult found = LibraryFindIdentity(identityKey);
    return found.found && LibraryKeepDiscFacts(found.recordNumber, facts);
}
