// Finding, reading and walking the library's discs.
#include <string>

#include "library/library.h"
#include "library/library_session.h"
#include "library/library_statistics.h"
#include "library/library_store_calls.h"
#include "library/library_text.h"
#include "library/library_texts.h"
#include "library/record_check.h"

namespace {
namespace Calls = LibraryStoreCalls;
}  // namespace

// The key is fitted to the identity length before the look-up. The result stays not found when no
// library is open or the index lacks the key; only then does `identityKey` stay unset.
LibraryFindResult LibraryFindIdentity(const std::string& identityKey) {
    LibraryFindResult result;
    // A key of exactly kIdentityKeyLength is used as given; a shorter one is blank-padded and a
    // longer one is cut first. For example, "AB" becomes "AB" followed by blanks up to the full
    // length.
    const std::string key =
        identityKey.size() == kIdentityKeyLength
            ? identityKey
            : PadWithBlanks(identityKey.substr(0, kIdentityKeyLength), kIdentityKeyLength);
    int32_t recordNumber = 0;
    if (LibraryStore() != nullptr &&
        Calls::LocateEntry(LibraryStore(), kIdentityIndex, key, recordNumber)) {
        result.found = true;
        result.identityKey = key;
        result.recordNumber = recordNumber;
    }
    return result;
}

LibraryFindResult LibraryFindDisc(const TrackTable& table, int trackCount) {
    // Formulas are tried in order and the first that the index holds wins, so a disc filed under a
    // later formula is found only when no earlier identity of its tracks is taken.
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        LibraryFindResult result =
            LibraryFindIdentity(MakeDiscIdentity(table, trackCount, formula));
        if (result.found) {
            return result;
        }
    }
    return {};
}

int32_t LibraryRecordCount() {
    if (LibraryStore() == nullptr) {
        return 0;
    }
    const int32_t count = StoreLiveRecords(LibraryStore());
    // A count is reported only when the store says the call succeeded; on a store error it is 0.
    return RecordLibraryStatus() ? count : 0;
}

namespace {

bool ReadDisc(int32_t recordNumber, DiscRecord& record, std::vector<std::string>* faults) {
    if (LibraryStore() == nullptr) {
        return false;
    }
    DiscRecordBytes bytes{};
    if (!Calls::ReadRecord(LibraryStore(), recordNumber, bytes)) {
        return false;
    }
    record = ParseDiscRecord(bytes);
    if (faults != nullptr) {
        *faults = record.deletedMark == 0 ? DiscRecordFaults(bytes) : std::vector<std::string>{};
    }
    // Texts are attached after parsing, so the caller gets the record with its library texts, not
    // the one-byte fields alone.
    AttachLibraryTexts(recordNumber, record);
    return true;
}

}  // namespace

bool LibraryReadDisc(int32_t recordNumber, DiscRecord& record) {
    return ReadDisc(recordNumber, record, nullptr);
}

bool LibraryReadCheckedDisc(int32_t recordNumber, DiscRecord& record,
                            std::vector<std::string>& faults) {
    return ReadDisc(recordNumber, record, &faults);
}

bool LibraryWalkIndex(
    int index, const std::function<bool(const std::string& key, int32_t recordNumber)>& visit) {
    if (LibraryStore() == nullptr) {
        return false;
    }
    // The walk always starts from the first entry, and the rewind's own status is checked before
    // any entry is read.
    StoreRewindIndex(LibraryStore(), index);
    if (!RecordLibraryStatus()) {
        return false;
    }
    std::string key;
    int32_t recordNumber = 0;
    while (true) {
        StoreNextEntry(LibraryStore(), index, key, recordNumber);
        if (!RecordLibraryStatus()) {
            // A store failure ends the loop. Reaching the end of the index is the only failure
            // that counts as a finished walk.
            return Calls::LastError() == kStoreEndOfIndex;
        }
        if (!visit(key, recordNumber)) {
            return true;
        }
    }
}

LibraryFindResult LibraryFindAtOrAfter(int index, const std::string& key) {
    LibraryFindResult result;
    if (LibraryStore() == nullptr) {
        return result;
    }
    int32_t recordNumber = StoreLocateEntry(LibraryStore(), index, key);
    std::string found = key;
    if (!RecordLibraryStatus()) {
        if (Calls::LastError() != kStoreKeyNotFound) {
            return result;
        }
        // The cursor stands just before the first greater entry.
        StoreNextEntry(LibraryStore(), index, found, recordNumber);
        if (!RecordLibraryStatus()) {
            return result;
        }
    }
    result.found = true;
    result.identityKey = found;
    result.recordNumber = recordNumber;
    return result;
}

bool ComputeLibraryStatistics(LibraryStatistics& statistics, std::vector<LeftOutRecord>* leftOut) {
    if (LibraryStore() == nullptr) {
        return false;
    }
    LibraryStatisticsBuilder builder;
    int32_t discs = 0;
    int32_t leftOutCount = 0;
    LibraryWalkIndex(kIdentityIndex, [&](const std::string&, int32_t recordNumber) {
        DiscRecord record;
        std::vector<std::string> faults;
        // A record that cannot be read is passed over unseen, without being counted as left out.
        if (!LibraryReadCheckedDisc(recordNumber, record, faults)) {
            return true;
        }
        if (!faults.empty()) {
            ++leftOutCount;
            if (leftOut != nullptr) {
                leftOut->push_back({recordNumber, faults.front()});
            }
            return true;
        }
        builder.Add(record);
        ++discs;
        return true;
    });
    // The figures are of the discs counted: a left-out record is in neither count nor sums.
    statistics = builder.Finish(leftOutCount > 0 ? discs : LibraryRecordCount());
    return true;
}
