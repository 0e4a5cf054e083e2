/*
 * Replays a journal's records in file order over an open store, putting each page image back in
 * its index slot and each header image back into both the in-memory slot space and its file.
 * ReplayJournal first makes the cache forget the store, then calls JournalReplay::Next until a
 * step completes or fails. Each step reads at offset_, which starts past the meaningless byte 0
 * and moves only on a successful read. Header images set the store's SlotSpace fields before the
 * header is written from them, and an index header's slotsUsed can raise rowsInIndexFile, which
 * widens the page numbers that later page images may name. Only the end mark commits the files.
 */
#include "store/journal_format.h"

#include <algorithm>
#include <vector>

#include "store/data_header.h"
#include "store/index_header.h"
#include "store/index_page.h"
#include "store/little_endian.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_headers.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
// kGoOn asks for another record; kComplete and kFailed end the loop in ReplayJournal.
enum class Step { kGoOn, kComplete, kFailed };

class JournalReplay {
  public:
    JournalReplay(RecordStore& store, StoreFile& journal) : store_(store), journal_(journal) {}

    Step Next() {
        std::uint8_t type[2];
        if (!Read(type, sizeof type)) {
            return RanOut();
        }
        const std::uint16_t kind = LoadUint16(type);
        // Page images are types 1..kMaxEntriesPerPage, the type being the entry count, so a type
        // of 0 is no page image and falls to Damaged.
        if (kind >= 1 && kind <= kMaxEntriesPerPage) {
            return PageImage(kind);
        }
        if (kind == kJournalHeaderImage) {
            return HeaderImage();
        }
        if (kind == kJournalEndMark) {
            // The end mark writes the data header, then commits the index file (only when the
            // store has indexes) and then the data file; any failure makes the step kFailed.
            const bool ok = WriteDataHeader(store_) &&
                            (store_.indexCount == 0 || store_.indexFile.Commit()) &&
                            store_.dataFile.Commit();
            return ok ? Step::kComplete : Step::kFailed;
        }
        return Damaged();
    }

  private:
    bool Read(void* buffer, std::size_t count) {
        if (!journal_.ReadAt(offset_, count, buffer)) {
            return false;
        }
        offset_ += static_cast<std::int64_t>(count);
        return true;
    }
    // A read that ran past the end of the journal means the journal has ended: the error is
    // cleared and replay completes without the end mark's commits, which is how a one-byte journal
    // replays as nothing. Any other read error fails the step.
    Step RanOut() {
        if (StoreErrorCode() == kStoreReadPastEnd) {
            ClearStoreStatus();
            return Step::kComplete;
        }
        return Step::kFailed;
    }
    static Step Damaged() {
        FailStore(kStoreJournalDamaged);
        return Step::kFailed;
    }
    // The highest page number a page image may name is the largest of rowsInIndexFile and every
    // index space's slotsUsed; e.g. rowsInIndexFile 40 and spaces using 12 and 55 slots give 55.
    std::int32_t HighestPage() const {
        std::int32_t highest = store_.rowsInIndexFile;
        for (int k = 1; k <= store_.indexCount; ++k) {
            highest = std::max(highest, store_.spaces[static_cast<std::size_t>(k)].slotsUsed);
        }
        return highest;
    }

    // count is the type already read. After the index number, body holds 2 bytes of no meaning,
    // the packed entries, the page number at body[2 + entries] and the leftmost child at body[6 +
    // entries]. With the format's L + 9 bytes per entry, 3 entries of a 10-byte key give entries =
    // 57, a 67-byte body and the page number at body[59].
    Step PageImage(int count) {
        std::uint8_t indexBytes[2];
        if (!Read(indexBytes, sizeof indexBytes)) {
            return RanOut();
        }
        const int index = LoadUint16(indexBytes);
        if (index < 1 || index > store_.indexCount) {
            return Damaged();
        }
        const int keyLength = store_.Index(index).keyLength;
        const std::size_t entries = static_cast<std::size_t>(count) * PackedEntrySize(keyLength);
        std::vector<std::uint8_t> body(entries + 10);
        if (!Read(body.data(), body.size())) {
            return RanOut();
        }
        const std::int32_t pageNumber = LoadInt32(&body[2 + entries]);
        if (pageNumber < 1 || pageNumber > HighestPage()) {
            return Damaged();
        }
        // The page is rebuilt in the index file's shape: the entry count in bytes 0..1, the
        // leftmost child from byte 2, and the entries from kPageHeaderSize on.
        std::vector<std::uint8_t> page(kPageHeaderSize + entries);
        StoreUint16(page.data(), static_cast<std::uint16_t>(count));
        std::copy_n(&body[6 + entries], 4, &page[2]);
        std::copy_n(&body[2], entries, &page[kPageHeaderSize]);
        const bool ok = store_.indexFile.WriteAt(store_.SlotPosition(index, pageNumber),
                                                 page.size(), page.data());
        return ok ? Step::kGoOn : Step::kFailed;
    }

    // These are the 32 bytes after the type: space in bytes 0..1, the 26-byte header from byte 2,
    // and the free-list repair link at byte 28. space is read unsigned, so only its upper bound is
    // checked.
    Step HeaderImage() {
        std::uint8_t image[32];
        if (!Read(image, sizeof image)) {
            return RanOut();
        }
        const int space = LoadUint16(image);
        if (space > store_.indexCount) {
            return Damaged();
        }
        SlotSpace& s = store_.spaces[static_cast<std::size_t>(space)];
        std::int32_t freeHead, freeCount, slotsUsed;
        if (space == 0) {
            const DataHeader header = DecodeDataHeader(&image[2]);
            // A data header image must agree with the open store's record length and index count.
            // An index header image must match the space's page size, give a root within
            // 0..slotsUsed and give a non-negative entry count.
            if (header.recordLength != s.slotSize || header.indexCount != store_.indexCount) {
                return Damaged();
            }
            freeHead = header.freeHead;
            freeCount = header.freeCount;
            slotsUsed = header.slotsUsed;
        } else {
            const IndexHeader header = DecodeIndexHeader(&image[2]);
            if (header.pageSize != s.slotSize || header.root < 0 ||
                header.root > header.slotsUsed || header.entryCount < 0) {
                return Damaged();
            }
            freeHead = header.freeHead;
            freeCount = header.freeCount;
            slotsUsed = header.slotsUsed;
            // These three fields go into the slot space as soon as the index header passes its own
            // checks, before the free-list checks below.
            s.root = header.root;
            s.allowDuplicates = header.allowDuplicates != 0;
            s.entryCount = header.entryCount;
        }
        // The free list must fit the header's slots: freeHead is -1 or a slot 1..slotsUsed, and
        // freeCount is 0..slotsUsed. For example, slotsUsed 10 admits freeHead 7 but not 0 or 11.
        if (slotsUsed < 0 || freeCount < 0 || freeCount > slotsUsed || freeHead < -1 ||
            freeHead == 0 || freeHead > slotsUsed) {
            return Damaged();
        }
        s.freeHead = freeHead;
        s.freeCount = freeCount;
        s.slotsUsed = slotsUsed;
        if (space > 0) {
            store_.rowsInIndexFile = std::max(store_.rowsInIndexFile, slotsUsed);
        }
        // A repair writes its 4-byte link at the start of slot freeHead in the space's own file,
        // so it needs a real slot; a freeHead of -1 with a repair is refused.
        const std::int32_t repair = LoadInt32(&image[28]);
        if (repair != kJournalNoRepair) {
            if (freeHead < 1) {
                return Damaged();
            }
            std::uint8_t link[4];
            StoreInt32(link, repair);
            if (!store_.FileOfSpace(space).WriteAt(store_.SlotPosition(space, freeHead), 4, link)) {
                return Step::kFailed;
            }
        }
        // The header is written from the slot space's fields just set, and headerChanged is
        // cleared whether or not that write succeeded.
        const bool written = space == 0 ? WriteDataHeader(store_) : WriteIndexHeader(store_, space);
        s.headerChanged = false;
        return written ? Step::kGoOn : Step::kFailed;
    }

    RecordStore& store_;
    StoreFile& journal_;
    std::int64_t offset_ = kJournalFirstRecord;
};
}  // namespace

bool ReplayJournal(RecordStore& store, StoreFile& journal) {
    // The cache's hold on this store is dropped before any image is written under it.
    Cache().Forget(store);
    JournalReplay replay(store, journal);
    Step step = Step::kGoOn;
    while (step == Step::kGoOn) {
        step = replay.Next();
    }
    // Whatever ended the replay, a failure is reported as kStoreJournalDamaged in place of the
    // error that caused it.
    if (step == Step::kFailed) {
        ReplaceStoreError(kStoreJournalDamaged);
        return false;
    }
    // Cutting the journal to its meaningless first byte and committing leaves a journal that holds
    // nothing, so it is not replayed again.
    if (!journal.TruncateAt(1) || !journal.Commit()) {
        ReplaceStoreError(kStoreJournalDamaged);
        return false;
    }
    return true;
}
