#pragma once
// What an entry dialog hands back to its caller, who owns the record and reads it after the
// dialog has closed.
#include <cstdint>
#include <string>

struct EntryResult {
    uint8_t confirmed = 0;  // 1 when the dialog returns a value
    std::string text;       // the value, UTF-8, at most the dialog's limit in characters
};
