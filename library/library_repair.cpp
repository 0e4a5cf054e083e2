// Repairing the library: the store rebuilds its files from the records, and the library puts each
// live disc back into its four indexes.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "library/library.h"
#include "library/library_internal.h"
#include "library/library_store_calls.h"
#include "library/library_text.h"
#include "library/library_texts.h"
#include "library/record_check.h"
#include "library/record_mend.h"
#include "library/windows1252.h"
#include "store/data_header.h"
#include "store/index_file_entries.h"
#include "store/little_endian.h"

namespace {
namespace Calls = LibraryStoreCalls;

// No data header of a library names more records than this: a larger count is damage, and the
// records it would name are not walked one by one.
constexpr int32_t kMostSlotsNamed = 10'000'000;

// A record's one-byte text as a person reads it.
std::string ShownBytesOf(const std::string& text) {
    return Windows1252ToUtf8(TrimBlanks(text));
}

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
// A record a person could have stored: it passes the readers' check (record_check.h), and its
// track table adds up (each track starts where the one before it ended). Such records are indexed
// first, so that a damaged record cannot take the identity of an intact disc (a song table zeroed
// by damage folds like a disc without tracks). Empty when the record is sound; otherwise what is
// wrong with it.
std::string Unsoundness(const DiscRecordBytes& bytes) {
    if (const std::vector<std::string> faults = DiscRecordFaults(bytes); !faults.empty()) {
        return faults.front();
    }
    const DiscRecord record = ParseDiscRecord(bytes);
    auto frames = [](int minutes, int seconds, int frames) {
        return (minutes * 60 + seconds) * kFramesPerSecond + frames;
    };
    for (int k = 0; k + 1 < record.songCount; ++k) {
        const TrackTimes& t = record.songTable[static_cast<std::size_t>(k)].times;
        const TrackTimes& next = record.songTable[static_cast<std::size_t>(k) + 1].times;
        const int length = frames(t.lengthMin, t.lengthSec, t.lengthFrame);
        if (frames(next.startMin, next.startSec, next.startFrame) !=
            frames(t.startMin, t.startSec, t.startFrame) + length) {
            return "song " + std::to_string(k + 2) +
                   " does not start where the song before it ends";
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

// Names the discs of `lost` whose bytes are gone from what the copy of the index file still holds
// of them: the identity under which the index filed each, and artist and title from its entry in
// index 2 (upper-case, as long as the key keeps them: a name cut at the key's width is all that is
// left of it).
void NameFromIndexCopy(const std::string& indexCopy, int indexCount,
                       std::vector<LibraryLostDisc>& lost) {
    std::vector<std::pair<int32_t, std::size_t>> gone;  // record number, place in `lost`
    for (std::size_t i = 0; i < lost.size(); ++i) {
        if (lost[i].identity.empty()) {
            gone.emplace_back(lost[i].recordNumber, i);
        }
    }
    if (gone.empty() || indexCopy.empty()) {
        return;
    }
    std::sort(gone.begin(), gone.end());
    auto discOf = [&](int32_t n) -> LibraryLostDisc* {
        const auto it =
            std::lower_bound(gone.begin(), gone.end(), std::make_pair(n, std::size_t{0}));
        return it != gone.end() && it->first == n ? &lost[it->second] : nullptr;
    };
    VisitIndexFileEntries(indexCopy, indexCount, kIdentityIndex,
                          [&](std::string_view key, int32_t n) {
                              if (LibraryLostDisc* disc = discOf(n)) {
                                  disc->identity = TrimBlanks(std::string(key));
                              }
                              return true;
                          });
    VisitIndexFileEntries(indexCopy, indexCount, kArtistIndex,
                          [&](std::string_view key, int32_t n) {
                              LibraryLostDisc* disc = discOf(n);
                              if (disc != nullptr && key.size() >= kArtistWidth) {
                                  disc->artist = std::string(key.substr(0, kArtistWidth));
                                  disc->title = std::string(key.substr(kArtistWidth));
                              }
                              return true;
                          });
}

// The discs the data file's own header and free list named that the rebuild did not keep, read
// from the copy the rebuild made of the file as it was. Records are 1..slotsUsed; the ones on the
// free list were removed by the person. Those past the end of the copy are gone with their bytes;
// one inside it that is not live and on no free list lost its disc to a damaged removed mark. When
// the free list itself cannot be followed to its end, only the records past the end are named (a
// broken list cannot tell a removed record from a lost one). Those whose bytes are gone are named
// from the copy of the index file (`indexCopy`, empty when there is none).
std::vector<LibraryLostDisc> DiscsNotKept(const std::string& dataCopy, const std::string& indexCopy,
                                          const std::vector<int32_t>& live) {
    std::ifstream in(dataCopy, std::ios::binary);
    std::array<uint8_t, kDataHeaderSize> headerBytes{};
    if (!in.read(reinterpret_cast<char*>(headerBytes.data()), headerBytes.size())) {
        return {};
    }
    const DataHeader header = DecodeDataHeader(headerBytes.data());
    std::error_code error;
    const auto size = std::filesystem::file_size(dataCopy, error);
    if (error || header.recordLength != static_cast<int32_t>(kDiscRecordSize) ||
        header.slotsUsed < 0 || header.slotsUsed > kMostSlotsNamed) {
        return {};
    }
    // A part-record at the end is kept (completed with zeros), so it counts as there.
    const int32_t slotsThere =
        static_cast<int32_t>((size + kDiscRecordSize - 1) / kDiscRecordSize) - 1;
    auto readSlot = [&in](int32_t n, DiscRecordBytes& bytes) {
        bytes.fill(0);
        in.clear();
        in.seekg(static_cast<std::streamoff>(n) * static_cast<std::streamoff>(kDiscRecordSize));
        in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        return in.gcount() > 0;
    };
    std::set<int32_t> removed;
    bool listWhole = false;
    DiscRecordBytes bytes{};
    for (int32_t n = header.freeHead, steps = 0; steps <= header.freeCount; ++steps) {
        if (n == -1) {
            listWhole = steps == header.freeCount;
            break;
        }
        if (n < 1 || n > header.slotsUsed || !removed.insert(n).second) {
            break;
        }
        if (n > slotsThere || !readSlot(n, bytes)) {
            break;  // its link is gone with the cut
        }
        n = static_cast<int32_t>(LoadInt32(bytes.data()));
    }
    std::vector<LibraryLostDisc> lost;
    for (int32_t n = 1; n <= header.slotsUsed; ++n) {
        if (removed.count(n) != 0 || std::binary_search(live.begin(), live.end(), n)) {
            continue;
        }
        if (n > slotsThere) {
            lost.push_back({n, "", "", "", "the data file ends before it"});
            continue;
        }
        if (!listWhole || !readSlot(n, bytes)) {
            continue;
        }
        const DiscRecord record = ParseDiscRecord(bytes);
        lost.push_back({n,
                        TrimBlanks(MakeDiscIdentity(TrackTableOf(record), record.songCount,
                                                    kFirstIdentityFormula)),
                        record.artist, record.title,
                        "its removed mark is set, but no free list named it"});
    }
    NameFromIndexCopy(indexCopy, header.indexCount, lost);
    return lost;
}

// A record with no texts and no tracks is no disc (zeros where a disc was, or a slot never
// written): every such record would share the identities of a disc without tracks, and past four
// of them none could be indexed. They are freed (the copy of the data file keeps their bytes) and
// taken out of `live`. False when the store failed.
bool FreeBlankRecords(RecordStore* store, std::vector<int32_t>& live, std::vector<int32_t>& freed) {
    std::vector<int32_t> kept;
    kept.reserve(live.size());
    for (const int32_t n : live) {
        DiscRecordBytes bytes{};
        if (Calls::ReadRecord(store, n, bytes)) {
            const DiscRecord record = ParseDiscRecord(bytes);
            const bool blank = record.songCount == 0 && record.artist.empty() &&
                               record.title.empty() && record.category.empty() &&
                               record.purchaseNote.empty() && record.cost == 0.0 &&
                               record.hasSavedProgram == 0;
            if (blank) {
                if (!Calls::RemoveRecord(store, n)) {
                    return false;
                }
                freed.push_back(n);
                continue;
            }
        }
        kept.push_back(n);
    }
    live = std::move(kept);
    return true;
}

// A disc the repair frees, named as a person knows it, with why it could not be kept.
LibraryLostDisc FreedDisc(int32_t n, const DiscRecordBytes& bytes, const std::string& why) {
    const DiscRecord record = ParseDiscRecord(bytes);
    return {
        n,
        TrimBlanks(MakeDiscIdentity(TrackTableOf(record), record.songCount, kFirstIdentityFormula)),
        record.artist, record.title, why};
}

// Every record that breaks the readers' rule (record_check.h) is mended in place where a mend
// invents nothing (record_mend.h), or else freed: a record check names would otherwise survive
// every repair, and check fail for ever. The copy of the data file keeps the bytes as they were.
// False when the store failed.
bool MendOrFreeDamagedRecords(RecordStore* store, std::vector<int32_t>& live,
                              LibraryRepairReport& report) {
    std::vector<int32_t> kept;
    kept.reserve(live.size());
    for (const int32_t n : live) {
        DiscRecordBytes bytes{};
        if (!Calls::ReadRecord(store, n, bytes)) {
            kept.push_back(n);  // the indexing meets the read error again and stops
            continue;
        }
        const RecordMend mend = MendDiscRecord(bytes);
        if (mend.mended.empty() && mend.unmended.empty()) {
            kept.push_back(n);
            continue;
        }
        if (!mend.unmended.empty()) {
            if (!Calls::RemoveRecord(store, n)) {
                return false;
            }
            report.lost.push_back(FreedDisc(n, bytes, mend.unmended.front()));
            continue;
        }
        if (!Calls::WriteRecord(store, n, ParseDiscRecord(mend.bytes))) {
            return false;
        }
        for (const std::string& fault : mend.mended) {
            report.mended.emplace_back(n, fault);
        }
        kept.push_back(n);
    }
    live = std::move(kept);
    return true;
}

// The discs whose texts or facts the repair could not keep: of the records that had an entry, the
// ones kept without it, and the ones freed or found gone by the repair (a disc freed after its
// entry was kept loses it with the record). Entries of records the person removed are not counted.
int DiscsThatLostTexts(const LibraryTextsRepair& texts, const std::vector<int32_t>& live,
                       const LibraryRepairReport& report) {
    std::set<int32_t> lost;
    for (const LibraryLostDisc& disc : report.lost) {
        lost.insert(disc.recordNumber);
    }
    std::vector<int32_t> kept = live;
    std::sort(kept.begin(), kept.end());
    int count = 0;
    for (const int32_t n : texts.hadTexts) {
        const bool stillLive =
            std::binary_search(kept.begin(), kept.end(), n) && lost.count(n) == 0;
        if (stillLive ? texts.keptTexts.count(n) == 0 : lost.count(n) != 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace

std::vector<std::string> LibraryLostDiscLines(const std::vector<LibraryLostDisc>& lost) {
    std::vector<std::string> lines;
    for (const LibraryLostDisc& disc : lost) {
        std::string line = "record " + std::to_string(disc.recordNumber);
        if (!disc.identity.empty()) {
            line += " (" + disc.identity + ", " + ShownBytesOf(disc.artist) + " / " +
                    ShownBytesOf(disc.title) + ")";
        }
        lines.push_back(line + " could not be kept: " + disc.why);
    }
    if (!lost.empty()) {
        lines.push_back(std::to_string(lost.size()) + (lost.size() == 1 ? " disc" : " discs") +
                        " lost; the copies of the files still hold what was read of them");
    }
    return lines;
}

std::string LibraryTextsDroppedLine(const LibraryRepairReport& report) {
    if (report.textsUncounted) {
        return "original texts dropped: how many discs had them cannot be told, as the facts store "
               "was missing or could not be read; those discs show their Latin forms";
    }
    if (report.textsDropped > 0) {
        return "original texts dropped: " + std::to_string(report.textsDropped) +
               (report.textsDropped == 1 ? " disc" : " discs") +
               (report.textsDamaged ? " (the texts file was damaged)" : "") +
               "; those discs show their Latin forms";
    }
    return "";
}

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
    const std::optional<uint64_t> factsMark = LibraryFactsMark(libraryPath);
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
    if (!MendOrFreeDamagedRecords(store, live, report) ||
        !FreeBlankRecords(store, live, report.freedBlank)) {
        report.errorCode = Calls::LastError();
        LibraryAdoptStore(nullptr);
        StoreAbandon(store);
        Calls::SetLastError(report.errorCode);
        return report;
    }
    const LibraryTextsRepair texts = RepairLibraryTexts(
        libraryPath, live,
        [store](int32_t n, DiscRecord& record) {
            DiscRecordBytes bytes{};
            if (!Calls::ReadRecord(store, n, bytes)) {
                return false;
            }
            record = ParseDiscRecord(bytes);
            return true;
        },
        factsMark);
    std::string indexCopy;
    for (const std::string& copy : report.backups) {
        if (copy.find(".IXC.BAK") != std::string::npos) {
            indexCopy = copy;
        }
    }
    for (const std::string& copy : report.backups) {
        if (copy.find(".DAT.BAK") != std::string::npos) {
            // The blank records were freed on purpose and named as such.
            std::vector<int32_t> accounted = live;
            accounted.insert(accounted.end(), report.freedBlank.begin(), report.freedBlank.end());
            for (const LibraryLostDisc& disc : report.lost) {
                accounted.push_back(disc.recordNumber);  // freed as damaged, named already
            }
            std::sort(accounted.begin(), accounted.end());
            const std::vector<LibraryLostDisc> notKept = DiscsNotKept(copy, indexCopy, accounted);
            report.lost.insert(report.lost.end(), notKept.begin(), notKept.end());
            break;
        }
    }
    report.backups.insert(report.backups.end(), texts.backups.begin(), texts.backups.end());
    report.textsDamaged = texts.damaged;
    report.textsUncounted = texts.uncounted;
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
        if (!unsoundness.empty()) {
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
        // In no index, no reader would ever meet it and check would name it for ever.
        DiscRecordBytes bytes{};
        if (!Calls::ReadRecord(store, n, bytes) || !Calls::RemoveRecord(store, n)) {
            report.errorCode = Calls::LastError();
            LibraryAdoptStore(nullptr);
            CloseLibraryTexts();
            StoreAbandon(store);
            Calls::SetLastError(report.errorCode);
            return report;
        }
        NoteRemovedTexts(n);
        report.unindexed.push_back(n);
        report.lost.push_back(
            FreedDisc(n, bytes, "every identity its songs give is taken by an earlier disc"));
    }
    report.textsDropped = DiscsThatLostTexts(texts, live, report);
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
