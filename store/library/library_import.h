#pragma once
// The library read back from the text that ExportLibraryText writes (library_export.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/library/disc_record.h"

// One disc read back from the text.
struct ImportedDisc {
    int lineNumber = 0;  // of its first line
    std::string identityKey;
    DiscRecord record;
};

struct ImportProblem {
    int lineNumber = 0;
    std::string reason;
};

struct ImportedText {
    std::vector<ImportedDisc> discs;
    std::vector<ImportProblem> problems;  // one per malformed block, which is skipped
};

// Parses UTF-8 export text (CR LF or LF line ends; Windows-1252 when it is not UTF-8). Widths are
// counted in characters, and the texts become the records' as TakeUtf8Texts makes them.
ImportedText ParseExportText(const std::string& utf8Text);

struct ImportSummary {
    int added = 0;
    int updated = 0;
    std::vector<ImportProblem> problems;  // malformed blocks and discs the library refused
    // The store failure that ended the import before the end of the text (a full disk, an I/O
    // error, a commit that failed); 0 when every disc was tried.
    int32_t stoppedBy = 0;
    int stoppedAtLine = 0;  // the first line of the disc that was not stored
};

// Discs stored between two commits of an import: a crash loses at most this many, and a commit
// (two fsyncs) per disc would make an import of thousands of discs crawl.
inline constexpr int kImportCommitBatch = 100;

// Reads `file` and adds each disc to the open library, or updates it when the library holds it: a
// disc with the same tracks (the table of contents) filed under the text's identity or, whatever
// formula the text names, with the same artist and title; its saved track program is kept. Commits
// every kImportCommitBatch discs and at the end. Stops at the first failure that no later disc
// could escape (a full disk, an I/O error), with what was stored before it committed. The library's
// own messages are held back: each refusal is a problem.
bool ImportLibraryText(const std::filesystem::path& file, ImportSummary& summary,
                       std::string& error);
