#include "library/library.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/core/memory_info.h"
#include "library/library_internal.h"
#include "library/library_store_calls.h"
#include "library/library_summaries_internal.h"
#include "library/library_text.h"
#include "library/library_texts.h"
#include "store/store_file_names.h"

namespace {

namespace Calls = LibraryStoreCalls;

constexpr int32_t kLibraryRecordLength = static_cast<int32_t>(kDiscRecordSize);
// What the page cache needs (9 buffers of the largest page) is kept out of what the system
// reports free, so that the store only starts when the cache can be had.
constexpr int64_t kCacheReserve = 81920;

RecordStore* openLibrary = nullptr;
LibraryMessages* messages = nullptr;
int commitsHeld = 0;
// Raised by everything that may change what the library holds (even a change that then fails
// half-way), so that a window keeping a list drawn from the library knows when to draw it again.
uint64_t changeCount = 0;

const std::string kAddFailed = "Unable to add this CD to Plavona's audio CD database.  Error code ";
const std::string kEntryAddFailed = "Plavona is unable to add this CD to it's audio CD database.";
const std::string kModifyFailed =
    "Unable to modify this CD in Plavona's audio CD database.  Error code ";
const std::string kDeleteFailed =
    "Unable to delete this CD from Plavona's audio CD database.  Error code ";
const std::string kOpenFailed = "Unable to Open Plavona's audio CD database.  Error code ";
const std::string kCreateFailed = "Unable to create Plavona's audio CD database.  Error code ";
const std::string kRepairQuestion = "The CD library was not closed properly. Repair it now?";
const std::string kStartupFailed =
    "Not enough Heap space to open CD Database!  Free some memory and try again.";

void Show(const std::string& text, unsigned style = kLibraryWarningStyle) {
    if (messages != nullptr) {
        messages->Show(text, kLibraryMessageCaption, style);
    }
}

void ShowWithCode(const std::string& text) {
    Show(text + std::to_string(Calls::LastError()));
}

int64_t AvailableMemory() {
    return std::max<int64_t>(SystemMemoryBytes("MemAvailable"), 0);
}

bool RecordStatus() {
    const StoreStatus& status = LastStoreStatus();
    Calls::SetLastError(status.ok ? 0 : status.errorCode);
    return status.ok;
}

// Commits the store and, with it, the companion file of texts (library_texts.h).
bool CommitStoreAndTexts() {
    int32_t code = 0;
    const bool committed = CommitWithLibraryTexts(
        [] {
            StoreCommit(openLibrary);
            return RecordStatus();
        },
        code);
    if (!committed && code != 0) {
        Calls::SetLastError(code);
    }
    return committed;
}

// A change is on disk once it is committed: the player commits after each one, so that a crash
// loses at most the change under way. False, with the change's message and the commit's code
// shown, when the commit failed.
bool CommitChange(const std::string& failureText) {
    if (commitsHeld > 0) {
        return true;
    }
    if (CommitStoreAndTexts()) {
        return true;
    }
    ShowWithCode(failureText);
    return false;
}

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
        Calls::RemoveEntry(openLibrary, kIdentityIndex, recordNumber, identity);
    }
    for (int k = kArtistIndex; k < kArtistIndex + sortIndexesMade; ++k) {
        Calls::RemoveEntry(openLibrary, k, recordNumber, MakeSortKey(record, k));
    }
    Calls::RemoveRecord(openLibrary, recordNumber);
    NoteRemovedTexts(recordNumber);
    Calls::SetLastError(code);
}

}  // namespace

std::array<StoreIndexSpec, kLibraryIndexCount> LibraryIndexSpecs() {
    std::array<StoreIndexSpec, kLibraryIndexCount> indexes{};
    for (int k = 1; k <= kLibraryIndexCount; ++k) {
        indexes[k - 1].keyLength = static_cast<uint8_t>(LibraryKeyLength(k));
        indexes[k - 1].allowDuplicates = k == kIdentityIndex ? 0 : 1;
    }
    return indexes;
}

void LibraryAdoptStore(RecordStore* store) {
    ++changeCount;
    LibrarySummariesClosed();
    openLibrary = store;
}

bool ChooseIdentity(const TrackTable& table, int trackCount, std::string& identity) {
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        const std::string candidate = MakeDiscIdentity(table, trackCount, formula);
        int32_t holder = 0;
        if (Calls::LocateEntry(openLibrary, kIdentityIndex, candidate, holder)) {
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

void LibrarySetMessages(LibraryMessages* sink) {
    messages = sink;
}

LibraryMessages* LibraryCurrentMessages() {
    return messages;
}

LibraryCommitsHeld::LibraryCommitsHeld() {
    ++commitsHeld;
}

LibraryCommitsHeld::~LibraryCommitsHeld() {
    --commitsHeld;
}

bool LibraryStartup() {
    const int64_t keepFree = std::max<int64_t>(AvailableMemory() - kCacheReserve, 0);
    StoreStartup(keepFree);
    if (!RecordStatus()) {
        Show(kStartupFailed, kLibraryStopStyle);
        return false;
    }
    return true;
}

void LibraryShutdown() {
    LibraryClose();
    StoreShutdown();
    RecordStatus();
}

namespace {
// Reads the original texts of the store just opened (and, when `settle`, settles and writes back
// what a crash left in their file). When they cannot be read, the store is closed again and the
// library refused as it is, for a repair: the records are sound but their texts are not.
bool OpenTextsOrRefuse(const std::string& libraryPath, bool settle) {
    int32_t code = 0;
    std::string problem;
    const auto readRecord = [](int32_t n, DiscRecord& record) {
        DiscRecordBytes bytes{};
        if (!Calls::ReadRecord(openLibrary, n, bytes)) {
            return false;
        }
        record = ParseDiscRecord(bytes);
        return true;
    };
    if (OpenLibraryTexts(libraryPath, code, problem) &&
        (!settle || SettleLibraryTexts(readRecord, code))) {
        return true;
    }
    StoreClose(openLibrary);
    openLibrary = nullptr;
    CloseLibraryTexts();
    Calls::SetLastError(code);
    return false;
}

// LibraryOpen without its message.
bool OpenQuietly(const std::string& libraryPath) {
    if (openLibrary != nullptr) {
        Calls::SetLastError(0);
        return true;
    }
    const auto indexes = LibraryIndexSpecs();
    ++changeCount;
    openLibrary = StoreOpenShaped(libraryPath, kLibraryRecordLength, indexes);
    if (RecordStatus()) {
        if (!OpenTextsOrRefuse(libraryPath, true)) {
            return false;
        }
        LibrarySummariesOpened(libraryPath);
        return true;
    }
    openLibrary = nullptr;
    return Calls::LastError() == kStoreFileNotFound;  // the caller creates the library
}
}  // namespace

bool LibraryOpenForReading(const std::string& libraryPath) {
    if (openLibrary != nullptr) {
        Calls::SetLastError(0);
        return true;
    }
    const auto indexes = LibraryIndexSpecs();
    ++changeCount;
    openLibrary = StoreOpenForReading(libraryPath, kLibraryRecordLength, indexes);
    if (RecordStatus()) {
        // A file a crash left with two entries for a record is settled by the next opening that
        // may write; each record finds its own entry meanwhile.
        return OpenTextsOrRefuse(libraryPath, false);
    }
    openLibrary = nullptr;
    return false;
}

bool LibraryOpen(const std::string& libraryPath) {
    if (OpenQuietly(libraryPath)) {
        return true;
    }
    ShowWithCode(kOpenFailed);
    return false;
}

bool LibraryCreate(const std::string& libraryPath) {
    const auto indexes = LibraryIndexSpecs();
    StoreCreate(libraryPath, kLibraryRecordLength, kLibraryIndexCount, indexes);
    return RecordStatus();
}

LibraryOpenResult LibraryOpenOrCreate(const std::string& libraryPath) {
    LibraryOpenResult result;
    if (!OpenQuietly(libraryPath)) {
        int32_t code = Calls::LastError();
        if (LibraryCanRepair(code) && messages != nullptr &&
            messages->Ask(kRepairQuestion, kLibraryMessageCaption,
                          kMessageYesNo | kMessageIconQuestion | kMessageTaskModal)) {
            const LibraryRepairReport report = LibraryRepair(libraryPath);
            if (report.repaired) {
                result.outcome = LibraryOpenOutcome::opened;
                result.recordCount = report.recordCount;
                return result;
            }
            code = report.errorCode;
        }
        Calls::SetLastError(code);
        ShowWithCode(kOpenFailed);
        result.errorCode = code;
        return result;
    }
    if (LibraryIsOpen()) {
        result.outcome = LibraryOpenOutcome::opened;
        result.recordCount = LibraryRecordCount();
        return result;
    }
    if (FindStoreFiles(libraryPath).index) {
        // The data file is gone but its index is there: making a new library would replace what
        // is left of the old one.
        result.errorCode = kStoreFileNotFound;
        Show(kOpenFailed + std::to_string(result.errorCode));
        return result;
    }
    const bool created = LibraryCreate(libraryPath);
    if (created || Calls::LastError() == kStoreFileNotFound) {
        if (!LibraryOpen(libraryPath)) {
            result.errorCode = Calls::LastError();
            return result;
        }
    }
    if (!LibraryIsOpen()) {
        // Files that could not be made, or that vanished again, leave no library to run with.
        result.outcome = LibraryOpenOutcome::creationFailed;
        result.errorCode = Calls::LastError();
        Show(kCreateFailed + std::to_string(result.errorCode), kLibraryStopStyle);
        return result;
    }
    result.outcome = LibraryOpenOutcome::created;
    result.recordCount = LibraryRecordCount();
    return result;
}

void LibraryClose() {
    if (openLibrary == nullptr) {
        return;
    }
    const int32_t commitCode = CommitStoreAndTexts() ? 0 : Calls::LastError();
    StoreClose(openLibrary);
    CloseLibraryTexts();
    if (RecordStatus() && commitCode != 0) {
        Calls::SetLastError(commitCode);  // the first failure is the one to tell
    }
    // A store that failed to close stays in the store's own list and is closed at shutdown.
    openLibrary = nullptr;
    ++changeCount;
    LibrarySummariesClosed();
}

bool LibraryCommit() {
    if (openLibrary == nullptr) {
        return false;
    }
    return CommitStoreAndTexts();
}

bool LibraryIsOpen() {
    return openLibrary != nullptr;
}

RecordStore* LibraryStore() {
    return openLibrary;
}

uint64_t LibraryChangeCount() {
    return changeCount;
}

int32_t LibraryLastErrorCode() {
    return Calls::LastError();
}

int32_t LibraryRecordCount() {
    if (openLibrary == nullptr) {
        return 0;
    }
    const int32_t count = StoreLiveRecords(openLibrary);
    return RecordStatus() ? count : 0;
}

LibraryFindResult LibraryFindIdentity(const std::string& identityKey) {
    LibraryFindResult result;
    const std::string key =
        identityKey.size() == kIdentityKeyLength
            ? identityKey
            : PadWithBlanks(identityKey.substr(0, kIdentityKeyLength), kIdentityKeyLength);
    int32_t recordNumber = 0;
    if (openLibrary != nullptr &&
        Calls::LocateEntry(openLibrary, kIdentityIndex, key, recordNumber)) {
        result.found = true;
        result.identityKey = key;
        result.recordNumber = recordNumber;
    }
    return result;
}

LibraryFindResult LibraryFindDisc(const TrackTable& table, int trackCount) {
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        LibraryFindResult result =
            LibraryFindIdentity(MakeDiscIdentity(table, trackCount, formula));
        if (result.found) {
            return result;
        }
    }
    return {};
}

namespace {

// The add of LibraryAddDisc (with `trackTable`) and LibraryAddDiscUnder (with `knownFreeIdentity`).
LibraryAddResult AddDisc(const DiscRecord& record, const TrackTable* trackTable,
                         const std::string& knownFreeIdentity) {
    LibraryAddResult result;
    ++changeCount;
    std::optional<DiscRecord> cleared;
    const DiscRecord& live = LiveForm(record, cleared);
    RecordChangeNotice notice;
    int32_t recordNumber = 0;
    if (!Calls::InsertRecord(openLibrary, live, recordNumber)) {
        ShowWithCode(kAddFailed);
        return result;
    }
    notice.Of(recordNumber);
    NoteStoredTexts(recordNumber, live);
    std::string identity = knownFreeIdentity;
    if (trackTable != nullptr && !ChooseIdentity(*trackTable, live.songCount, identity)) {
        UndoAdd(recordNumber, "", live, 0);
        Show(kEntryAddFailed);
        return result;
    }
    if (!Calls::InsertEntry(openLibrary, kIdentityIndex, recordNumber, identity)) {
        UndoAdd(recordNumber, "", live, 0);
        Show(kEntryAddFailed);
        return result;
    }
    const int indexCount = Calls::IndexCount(openLibrary);
    for (int k = kArtistIndex; k <= indexCount; ++k) {
        if (!Calls::InsertEntry(openLibrary, k, recordNumber, MakeSortKey(live, k))) {
            UndoAdd(recordNumber, identity, live, k - kArtistIndex);
            Show(kEntryAddFailed);
            return result;
        }
    }
    if (!CommitChange(kAddFailed)) {
        return result;
    }
    notice.Stored(live);
    result.stored = true;
    result.recordNumber = recordNumber;
    result.recordCount = LibraryRecordCount();
    return result;
}

}  // namespace

LibraryAddResult LibraryAddDisc(const DiscRecord& record, const TrackTable& trackTable) {
    return AddDisc(record, &trackTable, "");
}

LibraryAddResult LibraryAddDiscUnder(const DiscRecord& record, const std::string& freeIdentity) {
    return AddDisc(record, nullptr, freeIdentity);
}

LibraryUpdateResult LibraryUpdateDisc(const DiscRecord& newRecord, const DiscRecord& oldRecord,
                                      int32_t recordNumber) {
    LibraryUpdateResult result;
    ++changeCount;
    std::optional<DiscRecord> cleared;
    const DiscRecord& live = LiveForm(newRecord, cleared);
    RecordChangeNotice notice;
    notice.Of(recordNumber);
    if (!Calls::WriteRecord(openLibrary, recordNumber, live)) {
        ShowWithCode(kModifyFailed);
        return result;
    }
    NoteStoredTexts(recordNumber, live);
    const int indexCount = Calls::IndexCount(openLibrary);
    for (int k = kArtistIndex; k <= indexCount; ++k) {
        const std::string newKey = MakeSortKey(live, k);
        const std::string oldKey = MakeSortKey(oldRecord, k);
        if (newKey == oldKey) {
            continue;
        }
        if (!Calls::RemoveEntry(openLibrary, k, recordNumber, oldKey)) {
            continue;  // the index keeps its old entry
        }
        if (!Calls::InsertEntry(openLibrary, k, recordNumber, newKey)) {
            // Put the old entry back, or the disc would drop out of this sort order.
            const int32_t code = Calls::LastError();
            Calls::InsertEntry(openLibrary, k, recordNumber, oldKey);
            Calls::SetLastError(code);
            ShowWithCode(kModifyFailed);
            return result;
        }
    }
    if (!CommitChange(kModifyFailed)) {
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
    ++changeCount;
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
        ShowWithCode(kDeleteFailed);
        return false;
    }
    if (!Calls::RemoveEntry(openLibrary, kIdentityIndex, recordNumber, identity)) {
        ShowWithCode(kDeleteFailed);
        return false;
    }
    const int indexCount = Calls::IndexCount(openLibrary);
    for (int k = kArtistIndex; k <= indexCount; ++k) {
        if (!Calls::RemoveEntry(openLibrary, k, recordNumber, MakeSortKey(record, k))) {
            ShowWithCode(kDeleteFailed);
            return false;
        }
    }
    if (!Calls::RemoveRecord(openLibrary, recordNumber)) {
        return false;
    }
    NoteRemovedTexts(recordNumber);
    return CommitChange(kDeleteFailed);
}

bool LibraryReadDisc(int32_t recordNumber, DiscRecord& record) {
    if (openLibrary == nullptr) {
        return false;
    }
    DiscRecordBytes bytes{};
    if (!Calls::ReadRecord(openLibrary, recordNumber, bytes)) {
        return false;
    }
    record = ParseDiscRecord(bytes);
    AttachLibraryTexts(recordNumber, record);
    return true;
}

bool LibraryWalkIndex(
    int index, const std::function<bool(const std::string& key, int32_t recordNumber)>& visit) {
    if (openLibrary == nullptr) {
        return false;
    }
    StoreRewindIndex(openLibrary, index);
    if (!RecordStatus()) {
        return false;
    }
    std::string key;
    int32_t recordNumber = 0;
    while (true) {
        StoreNextEntry(openLibrary, index, key, recordNumber);
        if (!RecordStatus()) {
            return Calls::LastError() == kStoreEndOfIndex;
        }
        if (!visit(key, recordNumber)) {
            return true;
        }
    }
}

LibraryFindResult LibraryFindAtOrAfter(int index, const std::string& key) {
    LibraryFindResult result;
    if (openLibrary == nullptr) {
        return result;
    }
    int32_t recordNumber = StoreLocateEntry(openLibrary, index, key);
    std::string found = key;
    if (!RecordStatus()) {
        if (Calls::LastError() != kStoreKeyNotFound) {
            return result;
        }
        // The cursor stands just before the first greater entry.
        StoreNextEntry(openLibrary, index, found, recordNumber);
        if (!RecordStatus()) {
            return result;
        }
    }
    result.found = true;
    result.identityKey = found;
    result.recordNumber = recordNumber;
    return result;
}

bool ComputeLibraryStatistics(LibraryStatistics& statistics) {
    if (openLibrary == nullptr) {
        return false;
    }
    LibraryStatisticsBuilder builder;
    LibraryWalkIndex(kIdentityIndex, [&builder](const std::string&, int32_t recordNumber) {
        DiscRecord record;
        if (LibraryReadDisc(recordNumber, record)) {
            builder.Add(record);
        }
        return true;
    });
    statistics = builder.Finish(LibraryRecordCount());
    return true;
}
