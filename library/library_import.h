#pragma once
// The library read back from the text that ExportLibraryText writes (library_export.h).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "library/disc_facts_store.h"
#include "library/disc_keys.h"
#include "library/disc_record.h"

struct ImportProblem {
    int lineNumber = 0;
    std::string reason;
};

// One disc read back from the text.
struct ImportedDisc {
    int lineNumber = 0;  // of its first line
    std::string identityKey;
    // The identities its tracks give, by formula from kFirstIdentityFormula on (disc_keys.h): made
    // once as the text is read, looked up as the disc is stored.
    std::array<std::string, kLastIdentityFormula - kFirstIdentityFormula + 1> identities;
    DiscRecord record;
    // Fields holding characters the import could not read, stored as "?" (import_text_fidelity.h).
    std::vector<ImportProblem> changedTexts;
    // The facts store's entry of `record` as it was finished, made on the finishing thread so
    // that the storing thread only files it; of use only while `record` is unchanged.
    PreparedDiscFacts preparedFacts;
};

struct ImportedText {
    std::vector<ImportedDisc> discs;
    std::vector<ImportProblem> problems;  // one per malformed block, which is skipped
};

// Parses export text (CR LF or LF line ends) in the character set ImportInput decides for it.
// Widths are counted in characters, and the texts become the records' as TakeUtf8Texts makes them.
ImportedText ParseExportText(const std::string& bytes);

struct ImportSummary {
    int added = 0;
    int updated = 0;
    int unchanged = 0;                    // stored discs the text holds exactly as they are
    std::vector<ImportProblem> problems;  // malformed blocks and discs the library refused
    // Texts of stored discs that held characters the import could not read, by line and field
    // (import_text_fidelity.h).
    std::vector<ImportProblem> changedTexts;
    // Discs added beside a stored one with the same tracks filed under the text's identity whose
    // artist and title both differ (a different disc, not this one changed), with the identity each
    // was added under; they count in `added`.
    std::vector<ImportProblem> addedBeside;
    // Lines of a text that is not UTF-8 throughout read as Windows-1252, not being UTF-8 themselves
    // (import_input.h).
    std::vector<int> windows1252Lines;
    // The store failure that ended the import before the end of the text (a full disk, an I/O
    // error, a commit that failed); 0 when every disc was tried.
    int32_t stoppedBy = 0;
    int stoppedAtLine = 0;  // the first line of the disc that was not stored
};

// Discs stored between two commits of an import: a crash loses at most this many. Each commit
// writes back every index page changed since the last one and syncs both files, and the new discs'
// keys fall all over the indexes: at 100 discs a commit, an import of 100,000 discs wrote its leaf
// pages a thousand times over and spent most of its time in those writes and syncs.
inline constexpr int kImportCommitBatch = 10000;

// Reads `file` and adds each disc to the open library, or updates it when the library holds it: a
// disc with the same tracks (the table of contents) filed under the text's identity or, whatever
// formula the text names, with the same artist and title (a disc without tracks, whose identities
// every such disc shares, by its artist and title alone); its saved track program is kept. The
// text is read as a stream (import_input.h), on a thread of its own a few hundred discs ahead of
// the library's work (import_read_ahead.h). Commits
// every kImportCommitBatch discs and at the end. Stops at the first failure that no later disc
// could escape (a full disk, an I/O error), with what was stored before it committed. The library's
// own messages are held back: each refusal is a problem. False with `error` set when the file
// cannot be opened (only a regular file is: ImportInput::Open) or read to its end.
bool ImportLibraryText(const std::filesystem::path& file, ImportSummary& summary,
                       std::string& error);
// The same from an input already open (standard input, or a file opened before the library).
class ImportInput;
bool ImportLibraryText(ImportInput& input, ImportSummary& summary, std::string& error);
