// Rebuilding a store from its data file: copies of the files first, then a data header and free
// list made from the records themselves, and an index file with empty indexes for the caller to
// fill.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "store/data_header.h"
#include "store/errno_mapping.h"
#include "store/index_header.h"
#include "store/journal_format.h"
#include "store/little_endian.h"
#include "store/record_store.h"
#include "store/store_file.h"
#include "store/store_file_names.h"
#include "store/store_open_internal.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
namespace fs = std::filesystem;

bool FailWith(const std::error_code& error, FileCall call) {
    FailStore(StoreCodeForErrno(error.value(), call));
    return false;
}

std::string CopyName(const std::string& path, int number) {
    return path + ".BAK" + (number == 1 ? "" : std::to_string(number));
}

// The first copy number that none of the store's files has yet, so that the copies of one rebuild
// carry one number (NAME.DAT.BAK2 with NAME.IXC.BAK2) and none replaces an earlier copy, which
// may be the better file.
int FreeCopyNumber(const std::vector<std::string>& paths) {
    std::error_code error;
    for (int number = 1;; ++number) {
        const bool taken = std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return fs::exists(CopyName(path, number), error);
        });
        if (!taken) {
            return number;
        }
    }
}

// Copies `from` to `to` (made anew) and makes the copy durable, through the store's own file calls:
// a full disk is then told as the store tells it (a general copy says "input/output error" for a
// short write), and the store's fault injection reaches the copy as it reaches every other write.
bool CopyThroughStoreFiles(const std::string& from, const std::string& to) {
    // Large enough that a copy of a big library is few calls, small enough to be had anywhere.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    StoreFile source(from);
    StoreFile target(to);
    if (!source.OpenForReading() || !target.Create()) {
        return false;
    }
    ClearStoreStatus();
    const std::int64_t size = source.Size();
    if (StoreErrorCode() != 0) {
        return false;  // its size is not known: no copy is better than a short one
    }
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(size, kChunk)));
    for (std::int64_t at = 0; at < size;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(size - at, kChunk));
        if (!source.ReadAt(at, count, buffer.data()) || !target.WriteAt(at, count, buffer.data())) {
            return false;
        }
        at += static_cast<std::int64_t>(count);
    }
    return target.Commit() && target.Close();
}

// Copies `path` under a temporary name and gives the copy its name only once it is whole and on
// the disk: a rebuild killed half-way leaves a temporary file that the next one replaces, never a
// cut copy under a copy's name.
bool CopyBeside(const std::string& path, int number, std::vector<std::string>& backups) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        return true;
    }
    const std::string copy = CopyName(path, number);
    const std::string temporary = copy + ".tmp";
    if (!CopyThroughStoreFiles(path, temporary)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    fs::rename(temporary, copy, error);
    if (error) {
        return FailWith(error, FileCall::kCreate);
    }
    StoreFile folder(fs::path(copy).has_parent_path() ? fs::path(copy).parent_path().string()
                                                      : std::string("."));
    if (folder.OpenForReading()) {
        folder.Commit();  // the new name on the disk too; a failure here loses no data
    }
    ClearStoreStatus();
    backups.push_back(copy);
    return true;
}

// Links the removed records (first four bytes not 0) into a free list in ascending order and
// writes a data header for the records the file holds, with the not-closed mark set.
bool RebuildDataFile(StoreFile& data, std::int32_t recordLength, int indexCount,
                     std::vector<std::int32_t>& liveRecords) {
    const std::int64_t size = data.Size();
    if (StoreFailed()) {
        return false;
    }
    // A part-record at the end (a file cut short, or a write that never finished) is kept, its
    // missing bytes zero: what it still holds may be all that is left of a disc.
    const std::int64_t slots =
        std::max<std::int64_t>((size + recordLength - 1) / recordLength - 1, 0);
    if (slots > INT32_MAX - 1) {
        FailStore(kStoreDamaged);
        return false;
    }
    const std::int64_t end = (slots + 1) * recordLength;
    if (size < end && !data.ZeroFill(size, static_cast<std::size_t>(end - size))) {
        return false;
    }
    std::vector<std::int32_t> removed;
    for (std::int32_t n = 1; n <= slots; ++n) {
        std::uint8_t mark[4];
        if (!data.ReadAt(static_cast<std::int64_t>(n) * recordLength, sizeof mark, mark)) {
            return false;
        }
        (LoadInt32(mark) == 0 ? liveRecords : removed).push_back(n);
    }
    for (std::size_t i = 0; i < removed.size(); ++i) {
        std::uint8_t link[4];
        StoreInt32(link, i + 1 < removed.size() ? removed[i + 1] : -1);
        if (!data.WriteAt(static_cast<std::int64_t>(removed[i]) * recordLength, sizeof link,
                          link)) {
            return false;
        }
    }
    DataHeader header;
    header.freeHead = removed.empty() ? -1 : removed.front();
    header.freeCount = static_cast<std::int32_t>(removed.size());
    header.slotsUsed = static_cast<std::int32_t>(slots);
    header.recordLength = recordLength;
    header.indexCount = indexCount;
    header.inUse = 1;
    const auto bytes = EncodeDataHeader(header);
    // Slot 0 beyond the header is zero in a sound file; a damaged one is cleaned with it.
    return data.ZeroFill(0, static_cast<std::size_t>(recordLength)) &&
           data.WriteAt(0, bytes.size(), bytes.data()) && data.Commit();
}

bool WriteEmptyIndexFile(StoreFile& index, std::span<const StoreIndexSpec> indexes) {
    if (!index.Create()) {
        return false;
    }
    std::int64_t rowSize = 0;
    for (const StoreIndexSpec& spec : indexes) {
        rowSize += PageSizeForKeyLength(spec.keyLength);
    }
    if (!index.ZeroFill(0, static_cast<std::size_t>(rowSize))) {
        return false;
    }
    std::int64_t offset = 0;
    for (const StoreIndexSpec& spec : indexes) {
        IndexHeader header;
        header.pageSize = PageSizeForKeyLength(spec.keyLength);
        header.allowDuplicates = spec.allowDuplicates;
        const auto bytes = EncodeIndexHeader(header);
        if (!index.WriteAt(offset, bytes.size(), bytes.data())) {
            return false;
        }
        offset += header.pageSize;
    }
    return index.Commit();
}
}  // namespace

RecordStore* StoreOpenForRebuild(std::string_view name, std::int32_t recordLength,
                                 std::span<const StoreIndexSpec> indexes,
                                 std::vector<std::int32_t>& liveRecords,
                                 std::vector<std::string>& backups) {
    liveRecords.clear();
    backups.clear();
    if (!EnterStoreCall()) {
        return nullptr;
    }
    for (const StoreIndexSpec& spec : indexes) {
        if (spec.keyLength == 0 || spec.keyLength > kStoreMaxKeyLength) {
            FailStore(kStoreBadKeyLength);
            return nullptr;
        }
    }
    if (recordLength < kStoreMinRecordLength || indexes.size() > kStoreMaxIndexes) {
        FailStore(kStoreBadIndexCount);
        return nullptr;
    }
    const StoreBaseNames bases = SplitStoreName(name);
    StoreFile data(MakeStoreFileName(bases.data, kDataFileExtension));
    StoreFile index(MakeStoreFileName(bases.index, kIndexFileExtension));
    StoreFile journal(MakeStoreFileName(bases.data, kJournalFileExtension));
    // The lock keeps a program that has the store open from having its files rebuilt under it,
    // and the lock on changes keeps readers from reading them half rebuilt.
    if (!data.Open(true) || !data.LockChanges(true)) {
        return nullptr;
    }
    const std::string refusedJournal = RefusedJournalName(journal.Path());
    const int copyNumber =
        FreeCopyNumber({data.Path(), index.Path(), journal.Path(), refusedJournal});
    if (!CopyBeside(data.Path(), copyNumber, backups) ||
        !CopyBeside(index.Path(), copyNumber, backups) ||
        !CopyBeside(journal.Path(), copyNumber, backups) ||
        !CopyBeside(refusedJournal, copyNumber, backups)) {
        return nullptr;
    }
    if (!RebuildDataFile(data, recordLength, static_cast<int>(indexes.size()), liveRecords)) {
        return nullptr;
    }
    // The journal belongs to the headers that were just replaced; a refused one is in the copies.
    if (!journal.Remove() && StoreErrorCode() != kStoreFileNotFound) {
        return nullptr;
    }
    ClearStoreStatus();
    if (!StoreFile(refusedJournal).Remove() && StoreErrorCode() != kStoreFileNotFound) {
        return nullptr;
    }
    ClearStoreStatus();
    if (!indexes.empty() && !WriteEmptyIndexFile(index, indexes)) {
        return nullptr;
    }
    if (index.IsOpen()) {
        index.Close();
    }
    data.Close();  // the open below takes the lock again
    if (StoreFailed()) {
        return nullptr;
    }
    const StoreLayout layout{recordLength, indexes};
    return OpenStore(name, &layout, true);
}
