#pragma once
// The one rule every reader of the library holds a stored record to: check and repair, list and
// export, the pick lists, the printed report, the statistics and the disks window. A record that
// breaks it is not a disc as a person stored it, and no reader answers from it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "library/disc_record.h"

// What is wrong with one stored record (kDiscRecordSize bytes), one line a fault: a field outside
// its range (DiscRecordRangeFaults), a cost whose 6-character shown text reads back as another
// number, a text holding a control character (C0 but the tab, or DEL), or a song of no length.
// Empty for a sound record.
// `reach` as DiscRecordRangeFaults takes it.
std::vector<std::string> DiscRecordFaults(std::span<const uint8_t> bytes,
                                          RecordReach reach = RecordReach::whole);

// A record a reader left out, by number, with the first thing wrong with it.
struct LeftOutRecord {
    int32_t recordNumber = 0;
    std::string fault;
};

// "record 7: the artist's length 40 is more than 30": what a person is told of a left-out record.
std::string LeftOutText(const LeftOutRecord& record);

// The first live record of the library at `libraryPath` (its data file as it stands, committed)
// that fails DiscRecordFaults, read straight from the file in one pass; none when every record is
// sound or the file cannot be read (the store's open says why).
std::optional<LeftOutRecord> FirstFaultyRecord(const std::string& libraryPath);
