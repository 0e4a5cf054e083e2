#include "library/library.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "library/clean_stamp.h"
#include "library/library_internal.h"
#include "library/library_session.h"
#include "library/library_store_calls.h"
#include "library/library_summaries_internal.h"
#include "library/library_text.h"
#include "library/library_texts.h"
#include "library/record_check.h"
#include "platform/core/memory_info.h"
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

const std::string kOpenFailed = "Unable to Open Plavona's audio CD database.  Error code ";
const std::string kCreateFailed = "Unable to create Plavona's audio CD database.  Error code ";
const std::string kRepairQuestion = "The CD library was not closed properly. Repair it now?";
// What the last open found wrong with the companion of texts and facts, naming its file.
std::string textsProblem;
// The first record the last open found breaking the readers' rule ("record 2: ..."); empty when
// the data file was refused for another reason.
std::string recordProblem;

// What this session knows of the open data file's records, for its clean stamp (clean_stamp.h).
// The stamp is renewed at a commit only while the open knew every record sound and every record
// written since passed the record check; otherwise it is dropped.
struct CleanSession {
    std::string dataPath;  // empty: no stamp is kept or dropped for this store
    bool knownClean = false;
    uint64_t soundWritesAtOpen = 0;
};
CleanSession cleanSession;
uint64_t recordScans = 0;

std::string DataFileOf(const std::string& libraryPath) {
    return MakeStoreFileName(SplitStoreName(libraryPath).data, kDataFileExtension);
}

void BeginCleanSession(const std::string& libraryPath) {
    cleanSession =
        CleanSession{DataFileOf(libraryPath), false, Calls::SoundRecordWrites(openLibrary)};
}

// After a commit of the open store: the stamp follows the file when the session is still clean.
void RenewOrDropCleanStamp(bool committed) {
    if (cleanSession.dataPath.empty()) {
        return;
    }
    const uint64_t written = StoreRecordWrites(openLibrary);
    const bool allSound =
        written == Calls::SoundRecordWrites(openLibrary) - cleanSession.soundWritesAtOpen;
    if (cleanSession.knownClean && committed && allSound) {
        KeepCleanStamp(cleanSession.dataPath);
        return;
    }
    // A session that never knew the file clean and wrote no record leaves a stamp alone: a
    // reader's close must not cost the next start its quick open.
    if (cleanSession.knownClean || written > 0) {
        DropCleanStamp(cleanSession.dataPath);
    }
    cleanSession.knownClean = false;
}

// The repair question, naming the file at fault when the fault is not a missing close.
std::string RepairQuestion(int32_t code, const std::string& libraryPath) {
    const std::string name = std::filesystem::path(libraryPath).filename().string();
    const std::string ask = ". Repair it now?";
    switch (code) {
        case kStoreNotClosedProperly:
            return kRepairQuestion;
        case kLibraryTextsDamaged:
            return "The CD library's file of original texts is damaged (" + textsProblem + ")" +
                   ask;
        case kStoreTooManyIndexes:
        case kStoreKeyLengthOutOfRange:
        case kStoreBadPageSize:
        case kStoreFreeListDamaged:
            return "The CD library's index file " + name + ".IXC is damaged" + ask;
        case kStoreJournalDamaged:
            return "The CD library's journal " + name + ".DIA is damaged" + ask;
        default:
            return "The CD library's data file " + name + ".DAT is damaged" +
                   (recordProblem.empty() ? "" : " (" + recordProblem + ")") + ask;
    }
}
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
        [](int32_t n, DiscRecord& record) {
            DiscRecordBytes bytes{};
            if (!Calls::ReadRecord(openLibrary, n, bytes)) {
                return false;
            }
            record = ParseDiscRecord(bytes);
            return true;
        },
        code);
    if (!committed && code != 0) {
        Calls::SetLastError(code);
    }
    RenewOrDropCleanStamp(committed);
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

}  // namespace

bool RecordLibraryStatus() {
    return RecordStatus();
}

void NoteLibraryChange() {
    ++changeCount;
}

void ShowLibraryMessage(const std::string& text, unsigned style) {
    Show(text, style);
}

void ShowLibraryFailure(const std::string& text) {
    ShowWithCode(text);
}

bool CommitLibraryChange(const std::string& failureText) {
    return CommitChange(failureText);
}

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
    cleanSession = CleanSession{};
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
// Opens the companion of original texts and facts of the store just opened. When it cannot be
// used, the store is closed again and the library refused as it is, for a repair: the records are
// sound but their texts are not.
bool OpenTextsOrRefuse(const std::string& libraryPath, bool forReading) {
    int32_t code = 0;
    std::string problem;
    if (OpenLibraryTexts(libraryPath, forReading, code, problem)) {
        return true;
    }
    textsProblem = problem;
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
        BeginCleanSession(libraryPath);
        if (!OpenTextsOrRefuse(libraryPath, false)) {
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
        BeginCleanSession(libraryPath);
        return OpenTextsOrRefuse(libraryPath, true);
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

namespace {
// OpenQuietly, refusing a library with a record that check would name: the player would otherwise
// run on a library that no command calls sound, and the person would never be offered the repair
// that mends it.
bool OpenQuietlyWithSoundRecords(const std::string& libraryPath) {
    recordProblem.clear();
    const bool wasOpen = openLibrary != nullptr;
    if (!OpenQuietly(libraryPath)) {
        return false;
    }
    if (wasOpen || openLibrary == nullptr) {
        return true;  // open already, or no files yet (the caller creates them)
    }
    // A data file as a clean scan (or a session's sound commit) left it is not read again.
    if (CleanStampFits(cleanSession.dataPath)) {
        cleanSession.knownClean = true;
        return true;
    }
    ++recordScans;
    if (const std::optional<LeftOutRecord> faulty = FirstFaultyRecord(libraryPath)) {
        recordProblem = LeftOutText(*faulty);
        DropCleanStamp(cleanSession.dataPath);
        cleanSession = CleanSession{};  // the refused library is closed unwritten
        LibraryClose();
        Calls::SetLastError(kStoreDamaged);
        return false;
    }
    cleanSession.knownClean = true;
    KeepCleanStamp(cleanSession.dataPath);
    return true;
}
}  // namespace

LibraryOpenResult LibraryOpenOrCreate(const std::string& libraryPath) {
    LibraryOpenResult result;
    if (!OpenQuietlyWithSoundRecords(libraryPath)) {
        int32_t code = Calls::LastError();
        if (LibraryCanRepair(code) && messages != nullptr &&
            messages->Ask(RepairQuestion(code, libraryPath), kLibraryMessageCaption,
                          kMessageYesNo | kMessageIconQuestion | kMessageTaskModal)) {
            const LibraryRepairReport report = LibraryRepair(libraryPath);
            if (report.repaired) {
                // The same lines the command closes with: the discs it could not keep and the
                // discs whose original texts it dropped.
                std::vector<std::string> lines = LibraryLostDiscLines(report.lost);
                if (const std::string texts = LibraryTextsDroppedLine(report); !texts.empty()) {
                    lines.push_back(texts);
                }
                if (!lines.empty()) {
                    std::string text = report.lost.empty()
                                           ? "The repair kept every disc, but not all they held:"
                                           : "The repair could not keep every disc:";
                    for (const std::string& line : lines) {
                        text += "\n" + line;
                    }
                    Show(text + ".");
                }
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
    // The stamp is taken again of the file as the close left it.
    if (cleanSession.knownClean && commitCode == 0 && LastStoreStatus().ok) {
        KeepCleanStamp(cleanSession.dataPath);
    }
    cleanSession = CleanSession{};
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

uint64_t LibraryRecordScans() {
    return recordScans;
}

int32_t LibraryLastErrorCode() {
    return Calls::LastError();
}
