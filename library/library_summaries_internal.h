#pragma once
// How the library keeps its table of disc fields (disc_summaries.h) in step with its records.
#include <cstdint>
#include <string>

#include "library/disc_record.h"

// The library at `path` was opened: the table starts empty and unread.
void LibrarySummariesOpened(const std::string& path);
// The library was closed or replaced: the pass under way stops and the table goes.
void LibrarySummariesClosed();
// Record `recordNumber` was added, changed or removed, or an attempt to do so failed half-way.
// `stored` is what the record now holds when the change went through whole; null: read it again.
void LibrarySummariesRecordChanged(int32_t recordNumber, const DiscRecord* stored);

// Tells the table of a record's change when the scope ends: the record as stored once Stored() was
// called, otherwise whatever the file now holds.
class RecordChangeNotice {
  public:
    RecordChangeNotice() = default;
    ~RecordChangeNotice() {
        if (recordNumber_ > 0) {
            LibrarySummariesRecordChanged(recordNumber_, stored_);
        }
    }
    RecordChangeNotice(const RecordChangeNotice&) = delete;
    RecordChangeNotice& operator=(const RecordChangeNotice&) = delete;
    void Of(int32_t recordNumber) { recordNumber_ = recordNumber; }
    void Stored(const DiscRecord& record) { stored_ = &record; }

  private:
    int32_t recordNumber_ = 0;
    const DiscRecord* stored_ = nullptr;
};
