#pragma once
// The discs of an import text read on a thread of their own while the caller stores the ones
// before them. Reading and parsing needs nothing of the library, so it runs beside the store's work
// and goes on while a commit waits for the disk. A disc's texts in another script cost more than
// all the rest of its reading (their Latin forms), so the read discs are finished on further
// threads, a batch each, and handed back in the text's order.
#include <functional>

#include "library/library_import.h"

class ImportInput;

// ReadImportDiscs (import_disc_reader.h), with the same calls in the same order on the calling
// thread, while `input` is read and its discs finished on other threads at most a few batches of
// discs ahead of them (so that memory stays bounded). Once `onDisc` or `onProblem` stops, what was
// read ahead is dropped unseen. Without a thread to be had, the discs are read on the calling
// thread.
bool ReadImportDiscsAhead(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                          const std::function<bool(ImportedDisc&)>& onDisc);
