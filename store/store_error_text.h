#pragma once
// Words for a store error code, for messages and the command-line tool.
#include <cstdint>
#include <string>

// "disk full (10075)"-style text without the number: the meaning of `code` alone, or
// "unknown store error" for a code the store never reports.
std::string StoreErrorText(std::int16_t code);
