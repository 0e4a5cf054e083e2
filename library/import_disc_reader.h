#pragma once
// The discs of an import text (the text ExportLibraryText writes), read one block at a time.
#include <functional>
#include <optional>

#include "library/library_import.h"

class ImportInput;

// Reads the discs of `input` in the text's order: each sound one goes to `onDisc`, each malformed
// block becomes a problem for `onProblem` and is skipped; either returns false to stop the reading
// there. Widths are counted in characters, and the texts become the records' as TakeUtf8Texts makes
// them. False when the input could not be read to its end (a stop is not such a failure).
bool ReadImportDiscs(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                     const std::function<bool(ImportedDisc&)>& onDisc);

// ReadImportDiscs in two steps, so that the second may run on other threads: the discs of `input`
// as read, their texts still as written (each sound one is to go through FinishImportedDisc), and
// the problems of the blocks that could not be read, in the text's order.
bool ReadImportBlocks(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                      const std::function<bool(ImportedDisc&)>& onDisc);

// Makes a disc of ReadImportBlocks what ReadImportDiscs gives: its texts the record's (with their
// Latin forms, the costly part of reading a text in another script), the record checked. The
// problem that keeps the disc out, named by its line, or none. Needs nothing but the disc.
std::optional<ImportProblem> FinishImportedDisc(ImportedDisc& disc);
