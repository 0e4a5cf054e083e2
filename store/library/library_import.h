#pragma once
// The library read back from the text that ExportLibraryText writes (library_export.h).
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

// Parses UTF-8 export text (CR LF or LF line ends).
ImportedText ParseExportText(const std::string& utf8Text);

struct ImportSummary {
    int added = 0;
    int updated = 0;
    std::vector<ImportProblem> problems;  // malformed blocks and discs the library refused
};

// Reads `file` and adds each disc to the open library, or updates it when a disc of the same
// identity is there already (keeping its saved track program).
bool ImportLibraryText(const std::filesystem::path& file, ImportSummary& summary,
                       std::string& error);
