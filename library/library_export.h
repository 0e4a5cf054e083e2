#pragma once
// The library as a text file for other programs: per disc its identity key (25 characters,
// trailing blanks kept), category, "artist,title", "purchase note,cost", the song count, one line
// per song ("title padded to 30,mm:ss:ff,mm:ss:ff": start, then length) and an empty line. Lines
// end in CR LF; the file is UTF-8 and holds the texts as people wrote them (record_texts.h), while
// records hold their one-byte forms.
#include <filesystem>
#include <string>
#include <vector>

#include "library/disc_record.h"
#include "library/record_check.h"

// The lines of one disc (UTF-8, each ended by CR LF).
std::string ExportDiscText(const std::string& identityKey, const DiscRecord& record);

// The cost as it appears in the file: two decimals in a field of 6, cut to 6, trimmed.
std::string ExportCostText(double cost);

// Writes the whole open library in identity order; `discsWritten` (when given) receives how many
// discs the file holds. False with `error` set when the library is closed or damaged (nothing is
// written from a damaged index) or the file cannot be written; a file that failed half-way is
// removed and an earlier file of that name is left as it was. A record that fails its check, or
// whose entries are not made from it, is left out of the file and named in `leftOut` (when given;
// otherwise it makes the export fail with `error` naming it).
bool ExportLibraryText(const std::filesystem::path& file, std::string& error,
                       int32_t* discsWritten = nullptr,
                       std::vector<LeftOutRecord>* leftOut = nullptr);
