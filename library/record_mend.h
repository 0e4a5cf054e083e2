#pragma once
// What a repair does with a stored record that breaks the readers' rule (record_check.h): it mends
// what can be mended without inventing a value, and names what cannot, so that the record is then
// freed. The repair's copy of the data file keeps the bytes as they were either way.
#include <span>
#include <string>
#include <vector>

#include "library/disc_record.h"

struct RecordMend {
    DiscRecordBytes bytes{};            // the record as mended; passes DiscRecordFaults when mended
    std::vector<std::string> mended;    // what was wrong and is no more, one line a fault
    std::vector<std::string> unmended;  // what no mend can set right (a song time out of range, a
                                        // song of no length): the record cannot be kept
};

// Mends `bytes` (kDiscRecordSize of them): a text longer than its field is cut to the text before
// the first NUL within the field (the bytes after a written text are zeros); control characters
// are taken out of every text; songs past the count are cleared, a count above 50 becomes 50; a
// saved program that names no song, or whose flag is neither 0 nor 1, is dropped; a cost that is
// not a number or does not fit its 6 characters becomes 0. Song times are not guessed at.
RecordMend MendDiscRecord(std::span<const uint8_t> bytes);
