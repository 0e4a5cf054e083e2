#pragma once
// The discs of an import text (the text ExportLibraryText writes), read one block at a time.
#include <functional>

#include "library/library_import.h"

class ImportInput;

// Reads the discs of `input` in the text's order: each sound one goes to `onDisc`, each malformed
// block becomes a problem for `onProblem` and is skipped; either returns false to stop the reading
// there. Widths are counted in characters, and the texts become the records' as TakeUtf8Texts makes
// them. False when the input could not be read to its end (a stop is not such a failure).
bool ReadImportDiscs(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                     const std::function<bool(ImportedDisc&)>& onDisc);
