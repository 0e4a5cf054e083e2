#include "library/library_texts.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/atomic_file.h"
#include "store/errno_mapping.h"
#include "library/record_texts.h"
#include "library/text_companion.h"
#include "store/record_store.h"
#include "store/store_file_names.h"

namespace {

using Entries = std::vector<TextCompanionEntry>;

struct OpenTexts {
    bool open = false;
    std::string path;  // the companion file
    // Each record's entry; more than one only when read from a file written before a commit that
    // a crash interrupted, until the record is read or changed.
    std::map<int32_t, Entries> byRecord;
    // The entries of the records changed since the last commit, as they were at that commit.
    std::map<int32_t, Entries> committed;
    bool changed = false;
    bool fileThere = false;
};

OpenTexts texts;
std::function<void(int)> writtenHook;

void Written(int write) {
    if (writtenHook) {
        writtenHook(write);
    }
}

std::string CompanionPath(const std::string& libraryPath) {
    return MakeStoreFileName(SplitStoreName(libraryPath).data, kTextCompanionExtension);
}

int32_t CodeOfLastFileError() {
    return StoreCodeForErrno(errno, FileCall::kOther);
}

bool WriteEntries(const Entries& entries, int32_t& code) {
    std::error_code error;
    if (entries.empty()) {
        // No texts, no file: a library of one-byte texts stays as it always was.
        if (texts.fileThere && !std::filesystem::remove(texts.path, error) && error) {
            code = kStoreIoError;
            return false;
        }
        texts.fileThere = false;
        return true;
    }
    if (!ReplaceFileAtomically(texts.path, SerializeTextCompanion(entries))) {
        code = CodeOfLastFileError();
        return false;
    }
    texts.fileThere = true;
    return true;
}

Entries Flatten(const std::map<int32_t, Entries>& byRecord,
                const std::map<int32_t, Entries>* alsoKept) {
    Entries all;
    for (const auto& [n, entries] : byRecord) {
        all.insert(all.end(), entries.begin(), entries.end());
    }
    if (alsoKept != nullptr) {
        for (const auto& [n, entries] : *alsoKept) {
            for (const TextCompanionEntry& entry : entries) {
                const auto current = byRecord.find(n);
                const bool listed = current != byRecord.end() &&
                                    std::find(current->second.begin(), current->second.end(),
                                              entry) != current->second.end();
                if (!listed) {
                    all.push_back(entry);
                }
            }
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.recordNumber < b.recordNumber; });
    return all;
}

void Remember(int32_t recordNumber) {
    if (texts.committed.count(recordNumber) != 0) {
        return;  // the state at the last commit is already kept
    }
    const auto current = texts.byRecord.find(recordNumber);
    texts.committed[recordNumber] = current != texts.byRecord.end() ? current->second : Entries{};
    texts.changed = true;
}

FileContents ReadCompanion(const std::string& path) {
    return ReadWholeFile(path);
}

std::span<const uint8_t> BytesOf(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

bool OpenLibraryTexts(const std::string& libraryPath, int32_t& code, std::string& problem) {
    texts = OpenTexts{};
    texts.path = CompanionPath(libraryPath);
    const FileContents contents = ReadCompanion(texts.path);
    if (contents.status == FileReadStatus::Missing) {
        texts.open = true;
        return true;
    }
    if (contents.status == FileReadStatus::Failed) {
        code = kStoreIoError;
        problem = texts.path + " cannot be read";
        return false;
    }
    const auto entries = ParseTextCompanion(BytesOf(contents.bytes), problem);
    if (!entries) {
        code = kLibraryTextsDamaged;
        problem = texts.path + ": " + problem;
        return false;
    }
    for (const TextCompanionEntry& entry : *entries) {
        texts.byRecord[entry.recordNumber].push_back(entry);
    }
    texts.fileThere = true;
    texts.open = true;
    return true;
}

bool SettleLibraryTexts(
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord,
    int32_t& code) {
    bool settled = false;
    for (auto& [n, entries] : texts.byRecord) {
        if (entries.size() < 2) {
            continue;
        }
        DiscRecord record;
        const uint32_t check = readRecord(n, record) ? RecordCheck(record) : 0;
        std::erase_if(entries,
                      [check](const TextCompanionEntry& e) { return e.recordCheck != check; });
        entries.resize(std::min<std::size_t>(entries.size(), 1));
        settled = true;
    }
    std::erase_if(texts.byRecord, [](const auto& item) { return item.second.empty(); });
    return !settled || WriteEntries(Flatten(texts.byRecord, nullptr), code);
}

void CloseLibraryTexts() {
    texts = OpenTexts{};
}

void AttachLibraryTexts(int32_t recordNumber, DiscRecord& record) {
    record.originals.texts.clear();
    const auto found = texts.byRecord.find(recordNumber);
    if (found == texts.byRecord.end()) {
        return;
    }
    const uint32_t check = RecordCheck(record);
    for (const TextCompanionEntry& entry : found->second) {
        if (entry.recordCheck != check) {
            continue;
        }
        for (const OriginalText& original : entry.texts) {
            record.originals.texts.push_back(
                {original.field, original.text, RecordFieldBytes(record, original.field)});
        }
        return;
    }
}

void NoteStoredTexts(int32_t recordNumber, const DiscRecord& record) {
    if (!texts.open) {
        return;
    }
    // Most records have no originals, before as after: nothing changes, nothing to remember.
    if (record.originals.texts.empty() && texts.byRecord.count(recordNumber) == 0) {
        return;
    }
    Remember(recordNumber);
    TextCompanionEntry entry = MakeTextCompanionEntry(recordNumber, record);
    if (entry.texts.empty()) {
        texts.byRecord.erase(recordNumber);
    } else {
        texts.byRecord[recordNumber] = {std::move(entry)};
    }
}

std::vector<int32_t> RecordsWithLibraryTexts() {
    std::vector<int32_t> records;
    records.reserve(texts.byRecord.size());
    for (const auto& [n, entries] : texts.byRecord) {
        records.push_back(n);
    }
    return records;
}

void NoteRemovedTexts(int32_t recordNumber) {
    if (!texts.open) {
        return;
    }
    Remember(recordNumber);
    texts.byRecord.erase(recordNumber);
}

bool CommitWithLibraryTexts(const std::function<bool()>& commitStore, int32_t& code) {
    if (!texts.open || !texts.changed) {
        return commitStore();
    }
    if (!WriteEntries(Flatten(texts.byRecord, &texts.committed), code)) {
        return false;
    }
    Written(1);
    if (!commitStore()) {
        return false;
    }
    texts.committed.clear();
    texts.changed = false;
    // Should this write fail, the file keeps both states, each with its own check: nothing is
    // shown with the wrong record, and the next commit writes it again.
    if (!WriteEntries(Flatten(texts.byRecord, nullptr), code)) {
        texts.changed = true;
        return false;
    }
    Written(2);
    return true;
}

void SetLibraryTextsWrittenHook(std::function<void(int write)> hook) {
    writtenHook = std::move(hook);
}

std::vector<std::string> CheckLibraryTexts(
    const std::function<const DiscRecord*(int32_t recordNumber)>& liveRecord) {
    std::vector<std::string> faults;
    if (!texts.open) {
        return faults;
    }
    const FileContents contents = ReadCompanion(texts.path);
    if (contents.status == FileReadStatus::Missing) {
        return faults;
    }
    std::string problem;
    const auto entries = contents.status == FileReadStatus::Read
                             ? ParseTextCompanion(BytesOf(contents.bytes), problem)
                             : std::nullopt;
    if (!entries) {
        faults.push_back("texts file " + texts.path + ": " +
                         (problem.empty() ? std::string("cannot be read") : problem));
        return faults;
    }
    std::set<int32_t> seen;
    for (const TextCompanionEntry& entry : *entries) {
        const std::string name = "texts of record " + std::to_string(entry.recordNumber);
        if (!seen.insert(entry.recordNumber).second) {
            faults.push_back(name + ": more than one entry");
            continue;
        }
        const DiscRecord* record = liveRecord(entry.recordNumber);
        if (record == nullptr) {
            faults.push_back(name + ": the record is not a live record");
        } else if (RecordCheck(*record) != entry.recordCheck) {
            faults.push_back(name + ": written with another record than the one it holds");
        }
    }
    return faults;
}

LibraryTextsRepair RepairLibraryTexts(
    const std::string& libraryPath, const std::vector<int32_t>& liveRecords,
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord) {
    LibraryTextsRepair report;
    texts = OpenTexts{};
    texts.path = CompanionPath(libraryPath);
    texts.open = true;
    const FileContents contents = ReadCompanion(texts.path);
    if (contents.status != FileReadStatus::Read) {
        return report;
    }
    texts.fileThere = true;
    texts.changed = true;  // the commit that ends the repair writes the file anew
    std::error_code error;
    for (int n = 0;; ++n) {
        const std::string copy = texts.path + ".BAK" + (n == 0 ? "" : std::to_string(n));
        if (!std::filesystem::exists(copy, error)) {
            if (std::filesystem::copy_file(texts.path, copy, error)) {
                report.backup = copy;
            }
            break;
        }
    }
    const std::set<int32_t> live(liveRecords.begin(), liveRecords.end());
    std::string problem;
    const auto whole = ParseTextCompanion(BytesOf(contents.bytes), problem);
    const Entries entries = whole ? *whole : SalvageTextCompanion(BytesOf(contents.bytes));
    report.damaged = !whole;
    for (const TextCompanionEntry& entry : entries) {
        DiscRecord record;
        const bool fits =
            live.count(entry.recordNumber) != 0 && texts.byRecord.count(entry.recordNumber) == 0 &&
            readRecord(entry.recordNumber, record) && RecordCheck(record) == entry.recordCheck;
        if (fits) {
            texts.byRecord[entry.recordNumber] = {entry};
            ++report.kept;
        } else {
            ++report.dropped;
        }
    }
    return report;
}
