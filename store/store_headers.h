#pragma once
// Writing the in-memory header values of a store's spaces to its files.
struct RecordStore;

// The DataHeader of space 0, with inUse 0 (written only at commit, close and after a replay).
bool WriteDataHeader(RecordStore& store);
bool WriteIndexHeader(RecordStore& store, int index);
// Writes the header of every index whose headerChanged is set, clearing it.
bool WriteChangedIndexHeaders(RecordStore& store);
