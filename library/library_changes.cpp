// Adding, changing and deleting a disc: the record, its four index entries and its texts, undone
// again when a step fails half-way, and committed as one change.
#include <optional>
#include <string>

#include "library/library.h"
#include "library/library_internal.h"
#include "library/library_session.h"
#include "library/library_store_calls.h"
#include "library/library_summaries_internal.h"
#include "library/library_texts.h"

namespace {

namespace Calls = LibraryStoreCalls;

const std::string kAddFailed = "Unable to add this CD to Plavona's audio CD database.  Error code ";
const std::string kEntryAddFailed = "Plavona is unable to add this CD to it's audio CD database.";
const std::string kModifyFailed =
    "Unable to modify this CD in Plavona's audio CD database.  Error code ";
const std::string kDeleteFailed =
    "Unable to delete this CD from Plavona's audio CD database.  Error code ";

// `record` as the store holds a live one: with 0 in its deleted mark, where the store keeps its
// free-list links. Copied into `cleared` only when it holds something else there, as an import
// stores thousands of records that all hold 0.
const DiscRecord& LiveForm(const DiscRecord& record, std::optional<DiscRecord>& cleared) {
    if (record.deletedMark == 0) {
        return record;
    }
    cleared = record;
    cleared->deletedMark = 0;
    return *cleared;
}

// Removes what an add made before it failed, keeping the failure's code for the message.
void UndoAdd(int32_t recordNumber, const std::string& identity, const DiscRecord& record,
             int sortIndexesMade) {
    const int32_t code = Calls::LastError();
    if (!identity.empty()) {
        Calls::RemoveEntry(LibraryStore(), kIdentityIndex, recordNumber, identity);
    }
    for (int k = kArtistIndex; k < kArtistIndex + sortIndexesMade; ++k) {
        Calls::RemoveEntry(LibraryStore(), k, recordNumber, MakeSortKey(record, k));
    }
    Calls::RemoveRecord(LibraryStore(), recordNumber);
    NoteRemovedTexts(recordNumber);
    Calls::SetLastError(code);
}

}  // namespace

bool ChooseIdentity(const TrackTable& table, int trackCount, std::string& identity) {
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        const std::string candidate = MakeDiscIdentity(table, trackCount, formula);
        int32_t holder = 0;
        if (Calls::LocateEntry(LibraryStore(), kIdentityIndex, candidate, holder)) {
            continue;  // another disc folds to this key
        }
        if (Calls::LastError() != kStoreKeyNotFound) {
            return false;  // the index cannot be read: no key is known to be free
        }
        identity = candidate;
        return true;
    }
    return false;
}

namespace {

// The add of LibraryAddDisc (with `trackTable`) and LibraryAddDiscUnder (with `knownFreeIdentity`).
LibraryAddResult AddDisc(const DiscRecord& record, const TrackTable* trackTable,
                         const std::string& knownFreeIdentity, const PreparedDiscFacts* prepared) {
    LibraryAddResult result;
    NoteLibraryChange();
    std::optional<DiscRecord> cleared;
    const DiscRecord& live = LiveForm(record, cleared);
    RecordChangeNotice notice;
    int32_t recordNumber = 0;
    if (!Calls::InsertRecord(LibraryStore(), live, recordNumber)) {
        ShowLibraryFailure(kAddFailed);
        return result;
    }
    notice.Of(recordNumber);
    int32_t textsCode = 0;
    if (!NoteStoredTexts(recordNumber, live, false, textsCode, prepared)) {
        Calls::SetLastError(textsCode);
        UndoAdd(recordNumber, "", live, 0);
        ShowLibraryFailure(kAddFailed);
        return result;
    }
    std::string identity = knownFreeIdentity;
    if (trackTable != nullptr && !ChooseIdentity(*trackTable, live.songCount, identity)) {
        UndoAdd(recordNumber, "", live, 0);
        ShowLibraryMessage(kEntryAddFailed);
        return result;
    }
    if (!Calls::InsertEntry(LibraryStore(), kIdentityIndex, recordNumber, identity)) {
        UndoAdd(recordNumber, "", live, 0);
        ShowLibraryMessage(kEntryAddFailed);
        return result;
    }
    const int indexCount = Calls::IndexCount(LibraryStore());
    for (int k = kArtistIndex; k <= indexCount; ++k) {
        if (!Calls::InsertEntry(LibraryStore(), k, recordNumber, MakeSortKey(live, k))) {
            UndoAdd(recordNumber, identity, live, k - kArtistIndex);
            ShowLibraryMessage(kEntryAddFailed);
            return result;
        }
    }
    if (!CommitLibraryChange(kAddFailed)) {
        return result;
    }
    notice.Stored(live);
    result.stored = true;
    result.recordNumber = recordNumber;
    result.recordCount = LibraryRecordCount();
    return result;
}

}  // namespace

LibraryAddResult LibraryAddDisc(const DiscRecord& record, const TrackTable& trackTable,
                                const PreparedDiscFacts* prepared) {
    return AddDisc(record, &trackTable, "", prepared);
}

LibraryAddResult LibraryAddDiscUnder(const DiscRecord& record, const std::string& freeIdentity,
                                     const PreparedDiscFacts* prepared) {
    return AddDisc(record, nullptr, freeIdentity, prepared);
}

LibraryUpdateResult LibraryUpdateDisc(const DiscRecord& newRecord, const DiscRecord& oldRecord,
                                      int32_t recordNumber) {
    LibraryUpdateResult result;
    NoteLibraryChange();
    std::optional<DiscRecord> cleared;
    const DiscRecord& live = LiveForm(newRecord, cleared);
    RecordChangeNotice notice;
    notice.Of(recordNumber);
    // The records' lock on changes before the texts' own: a reader of both takes them in that
    // order, and neither side then waits for the other.
    const struct RecordsFirst {
        RecordsFirst() { StoreLockForChange(LibraryStore()); }
        ~RecordsFirst() { StoreUnlockUnchanged(LibraryStore()); }
    } recordsFirst;
    // The disc's texts and facts are on disk before its committed record is rewritten in place,
    // so that a crash or a full disk at any write leaves the record with the entry it was
    // written with.
    int32_t textsCode = 0;
    if (!NoteStoredTexts(recordNumber, live, true, textsCode)) {
        Calls::SetLastError(textsCode);
        ShowLibraryFailure(kModifyFailed);
        return result;
    }
    if (!Calls::WriteRecord(LibraryStore(), recordNumber, live)) {
        ShowLibraryFailure(kModifyFailed);
        return result;
    }
    const int indexCount = Calls::IndexCount(LibraryStore());
    for (int k = kArtistIndex; k <= indexCount; ++k) {
        const std::string newKey = MakeSortKey(live, k);
        const std::string oldKey = MakeSortKey(oldRecord, k);
        if (newKey == oldKey) {
            continue;
        }
        if (!Calls::RemoveEntry(LibraryStore(), k, recordNumber, oldKey)) {
            continue;  // the index keeps its old entry
        }
        if (!Calls::InsertEntry(LibraryStore(), k, recordNumber, newKey)) {
            // Put the old entry back, or the disc would drop out of this sort order.
            const int32_t code = Calls::LastError();
            Calls::InsertEntry(LibraryStore(), k, recordNumber, oldKey);
            Calls::SetLastError(code);
            ShowLibraryFailure(kModifyFailed);
            return result;
        }
    }
    if (!CommitLibraryChange(kModifyFailed)) {
        return result;
    }
    notice.Stored(live);
    result.stored = true;
    result.recordCount = LibraryRecordCount();
    return result;
}

bool LibraryDeleteDisc(const DiscRecord& record, int32_t recordNumber) {
    if (record.deletedMark != 0) {
        return false;
    }
    NoteLibraryChange();
    RecordChangeNotice notice;
    notice.Of(recordNumber);
    // The identity entry that points at this record: a disc whose first key was taken by another
    // disc lives under a later formula, so a key held by another record is passed over.
    const TrackTable table = TrackTableOf(record);
    std::string identity;
    Calls::SetLastError(kStoreKeyNotFound);
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        const LibraryFindResult found =
            LibraryFindIdentity(MakeDiscIdentity(table, record.songCount, formula));
        if (found.found && found.recordNumber == recordNumber) {
            identity = found.identityKey;
            break;
        }
    }
    if (identity.empty()) {
        if (Calls::LastError() == 0) {
            Calls::SetLastError(kStoreKeyNotFound);
        }
        ShowLibraryFailure(kDeleteFailed);
        return false;
    }
    if (!Calls::RemoveEntry(LibraryStore(), kIdentityIndex, recordNumber, identity)) {
        ShowLibraryFailure(kDeleteFailed);
        return false;
    }
    const int indexCount = Calls::IndexCount(LibraryStore());
    for (int k = kArtistIndex; k <= indexCount; ++k) {
        if (!Calls::RemoveEntry(LibraryStore(), k, recordNumber, MakeSortKey(record, k))) {
            ShowLibraryFailure(kDeleteFailed);
            return false;
        }
    }
    if (!Calls::RemoveRecord(LibraryStore(), recordNumber)) {
        return false;
    }
    NoteRemovedTexts(recordNumber);
    return CommitLibraryChange(kDeleteFailed);
}
