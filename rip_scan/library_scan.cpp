/*
 * Reads each rip place in turn, finds its disc the way the player finds a disc in the drive, and
 * either adds a new record or fills only the empty text fields of the known one. Messages and
 * commits are held for the whole loop. Changes are committed every kScanCommitBatch changed discs
 * and once more at the end. A store failure that makes further storing impossible stops the loop
 * with stoppedBy set. Any other failure is listed in unread and the scan goes on.
 */
#include "rip_scan/library_scan.h"

#include <algorithm>

#include "library/library.h"
#include "library/record_texts.h"
#include "rip_scan/rip_disc.h"
#include "rip_scan/rip_locations.h"
#include "store/store_error_text.h"

namespace {

// Adds and changes are committed in batches: a disc's own commit would sync the disk twice for
// each of thousands of rips.
constexpr int kScanCommitBatch = 200;

// Failures after which no further disc can be stored.
bool EndsTheScan(int32_t code) {
    // Any other code refuses only the one disc, and the scan goes on.
    return code == kStoreDiskFull || code == kStoreIoError || code == kStoreDriveNotReady ||
           code == kStoreAccessRefused || code == kStoreFreeListDamaged;
}

std::string Refusal(const std::string& what, int32_t code) {
    return what + ": " + StoreErrorText(static_cast<int16_t>(code)) + " (store error " +
           std::to_string(code) + ")";
}

// Sets `field` to `text` when it shows nothing yet; true when it changed.
bool FillEmpty(DiscRecord& record, int field, const std::string& text) {
    // A rip's empty text never clears a field, and a field that already shows anything is kept. A
    // record with no artist and a rip naming "X" gets "X" and returns true.
    if (text.empty() || !ShownText(record, field).empty()) {
        return false;
    }
    SetRecordText(record, field, text);
    return true;
}

bool FillTexts(DiscRecord& record, const RipDisc& disc) {
    bool changed = FillEmpty(record, kArtistField, disc.artist);
    // The call comes before `|| changed`, so every field is tried. Written the other way round,
    // short-circuiting would skip the rest after the first change.
    changed = FillEmpty(record, kTitleField, disc.title) || changed;
    changed = FillEmpty(record, kCategoryField, disc.category) || changed;
    // Only songs the record already has are filled: with 10 songs in the record and 12 in the rip,
    // 10 are tried.
    const int songs = std::min<int>(record.songCount, static_cast<int>(disc.songs.size()));
    for (int k = 1; k <= songs; ++k) {
        changed =
            FillEmpty(record, SongField(k), disc.songs[static_cast<size_t>(k) - 1]) || changed;
    }
    return changed;
}

DiscRecord NewRecord(const RipDisc& disc, const TrackTable& table, int trackCount) {
    DiscRecord record;
    // songTable is indexed from 0, while the track table is indexed by track number from 1.
    record.songCount = static_cast<uint8_t>(std::clamp(trackCount, 0, kMaxTracks));
    for (int k = 1; k <= record.songCount; ++k) {
        record.songTable[static_cast<size_t>(k) - 1].times = table[static_cast<size_t>(k)];
    }
    // A new record's fields are all empty, so each non-empty rip text is set.
    FillTexts(record, disc);
    return record;
}

}  // namespace

ScanReport ScanRipsIntoLibrary(const std::vector<RipPlace>& places, RipLocations* locations,
                               const ScanProgress& progress) {
    ScanReport report;
    LibraryMessagesHeld held;
    LibraryCommitsHeld batched;
    int sinceCommit = 0;
    // The loop ends at the first stopping failure, and progress is not reported for the remaining
    // places.
    for (size_t i = 0; i < places.size() && report.stoppedBy == 0; ++i) {
        const RipPlace& place = places[i];
        const RipDiscResult read = ReadRipDisc(place);
        if (!read.disc) {
            report.unread.push_back({place.path, read.error});
        } else {
            const RipDisc& disc = *read.disc;
            const TrackTable table = TrackTableOfToc(disc.toc);
            const int trackCount = TrackCountOfToc(disc.toc);
            // Found as the player finds the disc in the drive.
            const LibraryFindResult found = LibraryFindDisc(table, trackCount);
            // The key is that of the find. For an added disc it is replaced once the add succeeds.
            ScannedDisc scanned{place.path, found.identityKey, ScannedAs::Known, false};
            bool stored = false;
            if (found.found) {
                DiscRecord old;
                if (!LibraryReadDisc(found.recordNumber, old)) {
                    report.unread.push_back(
                        {place.path, Refusal("the library's copy of this disc cannot be read",
                                             LibraryLastErrorCode())});
                } else {
                    DiscRecord filled = old;
                    // Filling a copy leaves `old` as it was, for LibraryUpdateDisc to compare
                    // against.
                    scanned.filled = FillTexts(filled, disc);
                    // A known disc that needed no change counts as stored without a write.
                    stored = !scanned.filled ||
                             LibraryUpdateDisc(filled, old, found.recordNumber).stored;
                }
            } else {
                const DiscRecord record = NewRecord(disc, table, trackCount);
                const LibraryAddResult added = LibraryAddDisc(record, table);
                stored = added.stored;
                scanned.as = ScannedAs::Added;
                if (stored) {
                    // The disc is found again to learn the identity key the library gave the new
                    // record.
                    scanned.identityKey = LibraryFindDisc(table, trackCount).identityKey;
                }
            }
            // The code is taken right after the store calls, before KeepRipLocation can replace
            // it.
            const int32_t code = LibraryLastErrorCode();
            if (stored) {
                (scanned.as == ScannedAs::Added ? report.added : report.known) += 1;
                // A rip's place may change while the disc does not (a rip moved since the last
                // scan), so with locations every disc counts towards the batch.
                const bool changed =
                    scanned.as == ScannedAs::Added || scanned.filled || locations != nullptr;
                // A failure to keep the rip's place is listed in unread, but the disc still counts
                // as stored.
                if (locations != nullptr &&
                    !locations->KeepRipLocation(scanned.identityKey, place.path)) {
                    report.unread.push_back(
                        {place.path, Refusal("the disc was stored but where its rip is could not "
                                             "be kept",
                                             LibraryLastErrorCode())});
                }
                report.discs.push_back(std::move(scanned));
                // With a batch of 200, the 200th changed disc commits. The counter resets even
                // when that commit fails, and the failure stops the loop.
                if (changed && ++sinceCommit == kScanCommitBatch) {
                    sinceCommit = 0;
                    if (!LibraryCommit()) {
                        report.stoppedBy = LibraryLastErrorCode();
                    }
                }
            } else if (!found.found || scanned.filled) {
                // A known disc whose record could not be read is left out here, since it was
                // listed in unread above.
                if (EndsTheScan(code)) {
                    report.stoppedBy = code;
                }
                report.unread.push_back(
                    {place.path,
                     code == 0 ? "the library refused this disc: the four identities its tracks "
                                 "give are all taken by other discs"
                               : Refusal("the library refused this disc", code)});
            }
        }
        // Progress is reported for every place, whether it was read, stored or refused.
        if (progress) {
            progress(i + 1, places.size());
        }
    }
    // The last commit writes the partial batch and runs even after a stop. Its failure is recorded
    // only if nothing stopped the scan earlier, so the first stopping code is the one kept.
    if (!LibraryCommit() && report.stoppedBy == 0) {
        report.stoppedBy = LibraryLastErrorCode();
    }
    return report;
}
