#include "library/library_import.h"
#include "library/library_export.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "library/disc_keys.h"
#include "library/import_input.h"
#include "library/import_read_ahead.h"
#include "library/library.h"
#include "library/library_text.h"
#include "library/windows1252.h"
#include "store/store_error_text.h"

namespace {

// Two different discs can fold to the same identity; only the same tracks make the same disc.
bool SameTracks(const DiscRecord& a, const DiscRecord& b) {
    if (a.songCount != b.songCount) {
        return false;
    }
    const TrackTable first = TrackTableOf(a);
    const TrackTable second = TrackTableOf(b);
    for (int k = 1; k <= std::min<int>(a.songCount, kMaxTracks); ++k) {
        if (!(SongEntry{"", first[k]} == SongEntry{"", second[k]})) {
            return false;
        }
    }
    return true;
}

// The stored disc that `disc` of the text is: one with the same tracks (the table of contents),
// filed under the text's identity key or else bearing the same artist and title. The text's key
// alone does not decide: another library may have filed the disc under another formula. The
// tracks alone do not either: two different discs may share one table of contents (the reason for
// the later formulas), and one must not be written over the other. -1 when none is; then
// `freeIdentity` is the first of the identities that no disc holds (the one a new disc gets), or
// empty when none is known to be free. `namesake` is the stored disc filed under the text's own
// identity with the same tracks but neither its artist nor its title: another disc, not this one
// changed (a correction keeps one of the two), so the text's disc is added beside it.
int32_t FindStoredDisc(const ImportedDisc& disc, DiscRecord& stored, std::string& freeIdentity,
                       std::optional<DiscRecord>& namesake, int32_t& errorCode) {
    errorCode = 0;
    freeIdentity.clear();
    namesake.reset();
    bool lookedUpAll = true;  // every identity before the free one was found
    int32_t sameNames = -1;
    DiscRecord sameNamesRecord;
    for (const std::string& key : disc.identities) {
        const LibraryFindResult found = LibraryFindIdentity(key);
        if (!found.found) {
            // Not found only when the index said so; a failed look-up leaves the add to look.
            if (lookedUpAll && freeIdentity.empty()) {
                if (LibraryLastErrorCode() == kStoreKeyNotFound) {
                    freeIdentity = key;
                } else {
                    lookedUpAll = false;
                }
            }
            continue;
        }
        DiscRecord candidate;
        if (!LibraryReadDisc(found.recordNumber, candidate)) {
            errorCode = LibraryLastErrorCode();
            return -1;
        }
        if (!SameTracks(candidate, disc.record)) {
            continue;
        }
        // Every disc without tracks has the same identities: only its names tell it apart.
        if (disc.record.songCount == 0) {
            if (candidate.artist == disc.record.artist && candidate.title == disc.record.title) {
                stored = candidate;
                return found.recordNumber;
            }
            continue;
        }
        const bool sameArtist = candidate.artist == disc.record.artist;
        const bool sameTitle = candidate.title == disc.record.title;
        if (key == disc.identityKey && !sameArtist && !sameTitle) {
            namesake = candidate;
            continue;
        }
        if (key == disc.identityKey) {
            stored = candidate;
            return found.recordNumber;
        }
        if (sameNames < 0 && sameArtist && sameTitle) {
            sameNames = found.recordNumber;
            sameNamesRecord = candidate;
        }
    }
    if (sameNames > 0) {
        stored = sameNamesRecord;
    }
    return sameNames;
}

// Failures that every following disc would meet as well.
bool EndsTheImport(int32_t code) {
    return code == kStoreDiskFull || code == kStoreIoError || code == kStoreDriveNotReady ||
           code == kStoreAccessRefused || code == kStoreFreeListDamaged;
}

std::string Refusal(const std::string& what, int32_t code) {
    return what + ": " + StoreErrorText(static_cast<int16_t>(code)) + " (store error " +
           std::to_string(code) + ")";
}

}  // namespace

bool ImportLibraryText(const std::filesystem::path& file, ImportSummary& summary,
                       std::string& error) {
    const std::unique_ptr<ImportInput> input = ImportInput::Open(file.string(), error);
    return input != nullptr && ImportLibraryText(*input, summary, error);
}

bool ImportLibraryText(ImportInput& input, ImportSummary& summary, std::string& error) {
    if (!LibraryIsOpen()) {
        error = "the library is not open";
        return false;
    }
    LibraryMessagesHeld held;
    LibraryCommitsHeld batched;
    int sinceCommit = 0;
    auto stop = [&summary](int32_t code, int line) {
        summary.stoppedBy = code;
        summary.stoppedAtLine = line;
        return false;
    };
    const auto noteProblem = [&summary](ImportProblem problem) {
        summary.problems.push_back(std::move(problem));
        return true;
    };
    const bool readToEnd = ReadImportDiscsAhead(input, noteProblem, [&](ImportedDisc& disc) {
        DiscRecord old;
        std::string freeIdentity;
        std::optional<DiscRecord> namesake;
        int32_t readError = 0;
        const int32_t known = FindStoredDisc(disc, old, freeIdentity, namesake, readError);
        if (readError != 0) {
            summary.problems.push_back(
                {disc.lineNumber,
                 Refusal("the library's copy of this disc cannot be read", readError)});
            return EndsTheImport(readError) ? stop(readError, disc.lineNumber) : true;
        }
        bool stored = false;
        if (known > 0) {
            DiscRecord& changed = disc.record;  // the text's disc is not needed as it was
            // The text carries no track program: keep the one saved with the disc.
            changed.hasSavedProgram = old.hasSavedProgram;
            changed.savedProgram = old.savedProgram;
            // Compared as stored: the text's cost is a decimal the record holds as a 6-byte real.
            if (SerializeDiscRecord(changed) == SerializeDiscRecord(old) &&
                changed.originals == old.originals) {
                // Nothing to write: a second import of the same text must not claim changes.
                ++summary.unchanged;
                summary.changedTexts.insert(summary.changedTexts.end(), disc.changedTexts.begin(),
                                            disc.changedTexts.end());
                return true;
            }
            stored = LibraryUpdateDisc(changed, old, known).stored;
            summary.updated += stored ? 1 : 0;
        } else {
            const LibraryAddResult added =
                freeIdentity.empty()
                    ? LibraryAddDisc(disc.record, TrackTableOf(disc.record), &disc.preparedFacts)
                    : LibraryAddDiscUnder(disc.record, freeIdentity, &disc.preparedFacts);
            stored = added.stored;
            summary.added += stored ? 1 : 0;
            if (stored && namesake.has_value()) {
                std::string identity = freeIdentity;
                for (const std::string& key : disc.identities) {
                    if (identity.empty() &&
                        LibraryFindIdentity(key).recordNumber == added.recordNumber) {
                        identity = key;
                    }
                }
                summary.addedBeside.push_back(
                    {disc.lineNumber, "added as \"" + Windows1252ToUtf8(disc.record.artist) +
                                          " / " + Windows1252ToUtf8(disc.record.title) +
                                          "\" under identity " + TrimBlanks(identity) +
                                          ": identity " + TrimBlanks(disc.identityKey) +
                                          " holds \"" + Windows1252ToUtf8(namesake->artist) +
                                          " / " + Windows1252ToUtf8(namesake->title) +
                                          "\", another disc with the same tracks"});
            }
        }
        const int32_t code = stored ? 0 : LibraryLastErrorCode();
        if (stored) {
            summary.changedTexts.insert(summary.changedTexts.end(), disc.changedTexts.begin(),
                                        disc.changedTexts.end());
            if (++sinceCommit == kImportCommitBatch) {
                sinceCommit = 0;
                if (!LibraryCommit()) {
                    return stop(LibraryLastErrorCode(), disc.lineNumber);
                }
            }
            return true;
        }
        if (EndsTheImport(code)) {
            return stop(code, disc.lineNumber);
        }
        summary.problems.push_back(
            {disc.lineNumber,
             code == 0 ? "the library refused this disc: the four identities its tracks give are "
                         "all taken by other discs"
                       : Refusal("the library refused this disc", code)});
        return true;
    });
    if (!LibraryCommit() && summary.stoppedBy == 0) {
        summary.stoppedBy = LibraryLastErrorCode();
    }
    // The reading thread has ended; it may have read past a stop, whose lines were not imported.
    for (const int line : input.Windows1252Lines()) {
        if (summary.stoppedBy == 0 || line < summary.stoppedAtLine) {
            summary.windows1252Lines.push_back(line);
        }
    }
    if (!readToEnd) {
        error = "the text could not be read past line " + std::to_string(input.LineNumber()) +
                "; the discs before it were imported";
        return false;
    }
    return true;
}
