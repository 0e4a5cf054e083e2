// Repairing the library: the store rebuilds its files from the records, and the library puts each
// live disc back into its four indexes.
#include "store/library/library.h"
#include "store/library/library_internal.h"
#include "store/library/library_store_calls.h"
#include "store/library/library_texts.h"

namespace {
namespace Calls = LibraryStoreCalls;

// Puts record n into the four indexes; false when it cannot be indexed but the store is sound
// (the record is kept), with `storeFailed` set when the store itself failed.
bool IndexRecord(RecordStore* store, int32_t n, bool& storeFailed) {
    storeFailed = false;
    DiscRecordBytes bytes{};
    if (!Calls::ReadRecord(store, n, bytes)) {
        storeFailed = true;
        return false;
    }
    const DiscRecord record = ParseDiscRecord(bytes);
    std::string identity;
    if (!ChooseIdentity(TrackTableOf(record), record.songCount, identity)) {
        storeFailed = Calls::LastError() != 0 && Calls::LastError() != kStoreKeyNotFound;
        return false;
    }
    if (!Calls::InsertEntry(store, kIdentityIndex, n, identity)) {
        storeFailed = true;
        return false;
    }
    for (int k = kArtistIndex; k <= kLibraryIndexCount; ++k) {
        if (!Calls::InsertEntry(store, k, n, MakeSortKey(record, k))) {
            storeFailed = true;
            return false;
        }
    }
    return true;
}
}  // namespace

bool LibraryCanRepair(int32_t errorCode) {
    switch (errorCode) {
        case kStoreNotClosedProperly:
        case kStoreDamaged:
        case kStoreTooManyIndexes:
        case kStoreKeyLengthOutOfRange:
        case kStoreBadPageSize:
        case kStoreFreeListDamaged:
        case kStoreReadPastEnd:
        case kStoreJournalDamaged:
        case kLibraryTextsDamaged:
            return true;
        default:
            return false;
    }
}

LibraryRepairReport LibraryRepair(const std::string& libraryPath) {
    LibraryRepairReport report;
    if (LibraryIsOpen()) {
        report.errorCode = kStoreAccessRefused;
        return report;
    }
    const auto indexes = LibraryIndexSpecs();
    std::vector<int32_t> live;
    RecordStore* store = StoreOpenForRebuild(libraryPath, static_cast<int32_t>(kDiscRecordSize),
                                             indexes, live, report.backups);
    if (store == nullptr) {
        report.errorCode = LastStoreStatus().errorCode;
        Calls::SetLastError(report.errorCode);
        return report;
    }
    // The store is the library from here on, so that the identity search looks in it.
    LibraryAdoptStore(store);
    const LibraryTextsRepair texts =
        RepairLibraryTexts(libraryPath, live, [store](int32_t n, DiscRecord& record) {
            DiscRecordBytes bytes{};
            if (!Calls::ReadRecord(store, n, bytes)) {
                return false;
            }
            record = ParseDiscRecord(bytes);
            return true;
        });
    if (!texts.backup.empty()) {
        report.backups.push_back(texts.backup);
    }
    report.textsDropped = texts.dropped;
    report.textsDamaged = texts.damaged;
    for (const int32_t n : live) {
        bool storeFailed = false;
        if (IndexRecord(store, n, storeFailed)) {
            continue;
        }
        if (storeFailed) {
            // The mark stays set on disk: the next open asks for a repair again.
            report.errorCode = Calls::LastError();
            LibraryAdoptStore(nullptr);
            CloseLibraryTexts();
            StoreAbandon(store);
            Calls::SetLastError(report.errorCode);
            return report;
        }
        report.unindexed.push_back(n);
    }
    if (!LibraryCommit()) {
        report.errorCode = LibraryLastErrorCode();
        LibraryAdoptStore(nullptr);
        CloseLibraryTexts();
        StoreAbandon(store);
        Calls::SetLastError(report.errorCode);
        return report;
    }
    report.repaired = true;
    report.recordCount = LibraryRecordCount();
    return report;
}
