// Repairing the library: the store rebuilds its files from the records, and the library puts each
// live disc back into its four indexes.
#include <algorithm>
#include <filesystem>

#include "library/library.h"
#include "library/library_internal.h"
#include "library/library_store_calls.h"
#include "library/library_texts.h"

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
// A record a person could have stored: every field in its range, texts without control
// characters, and a track table that adds up (each track lasts, and starts where the one before
// it ended). Such records are indexed first, so that a damaged record cannot take the identity of
// an intact disc (a song table zeroed by damage folds like a disc without tracks).
// Empty when the record is sound; otherwise what is wrong with it.
std::string Unsoundness(const DiscRecordBytes& bytes) {
    if (!DiscRecordRangeFaults(bytes).empty()) {
        return "fields lie outside their ranges";
    }
    const DiscRecord record = ParseDiscRecord(bytes);
    auto isText = [](const std::string& text) {
        return std::none_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    };
    if (!isText(record.artist) || !isText(record.title) || !isText(record.category) ||
        !isText(record.purchaseNote)) {
        return "its texts hold control characters";
    }
    auto frames = [](int minutes, int seconds, int frames) {
        return (minutes * 60 + seconds) * kFramesPerSecond + frames;
    };
    for (int k = 0; k < record.songCount; ++k) {
        const SongEntry& song = record.songTable[static_cast<std::size_t>(k)];
        const TrackTimes& t = song.times;
        const int length = frames(t.lengthMin, t.lengthSec, t.lengthFrame);
        if (!isText(song.songTitle)) {
            return "its texts hold control characters";
        }
        if (length <= 0) {
            return "song " + std::to_string(k + 1) + " has no length";
        }
        if (k + 1 < record.songCount) {
            const TrackTimes& next = record.songTable[static_cast<std::size_t>(k) + 1].times;
            if (frames(next.startMin, next.startSec, next.startFrame) !=
                frames(t.startMin, t.startSec, t.startFrame) + length) {
                return "song " + std::to_string(k + 2) +
                       " does not start where the song before it ends";
            }
        }
    }
    return "";
}

// The slot of a part-record at the end of the data file (completed with zeros by the rebuild),
// or 0 when the file ends on a whole record.
int32_t PartRecordAtTheEnd(const std::string& libraryPath) {
    std::error_code error;
    const auto size = std::filesystem::file_size(libraryPath + ".DAT", error);
    if (error || size % kDiscRecordSize == 0 || size < kDiscRecordSize) {
        return 0;
    }
    return static_cast<int32_t>(size / kDiscRecordSize);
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
    const int32_t partRecord = PartRecordAtTheEnd(libraryPath);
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
    report.backups.insert(report.backups.end(), texts.backups.begin(), texts.backups.end());
    report.textsDropped = texts.dropped;
    report.textsDamaged = texts.damaged;
    // Sound records first, each group in record-number order (so that earlier discs keep the
    // lower identity formula); what is wrong with the others is reported.
    std::vector<int32_t> sound;
    std::vector<int32_t> unsound;
    for (const int32_t n : live) {
        DiscRecordBytes bytes{};
        if (!Calls::ReadRecord(store, n, bytes)) {
            unsound.push_back(n);  // IndexRecord meets the read error again and stops
            continue;
        }
        const std::string unsoundness = Unsoundness(bytes);
        (unsoundness.empty() ? sound : unsound).push_back(n);
        const std::vector<std::string> faults = DiscRecordRangeFaults(bytes);
        for (const std::string& fault : faults) {
            report.outOfRange.emplace_back(n, fault);
        }
        if (faults.empty() && !unsoundness.empty()) {
            report.inconsistent.emplace_back(n, unsoundness);
        }
        if (n == partRecord) {
            report.recoveredInPart.push_back(n);
        }
    }
    std::vector<int32_t> order = sound;
    order.insert(order.end(), unsound.begin(), unsound.end());
    for (const int32_t n : order) {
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
