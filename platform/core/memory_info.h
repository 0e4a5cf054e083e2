#pragma once
// The machine's memory figures as the kernel reports them in /proc/meminfo: what the library
// leaves free for its page cache and what the About box shows.
#include <cstdint>
#include <string_view>

// A "Name:  value kB" field of meminfo text, in bytes; -1 when the field is missing or damaged.
int64_t MeminfoBytes(std::string_view meminfoText, std::string_view field);

// The same field read from /proc/meminfo now; -1 when it cannot be read.
int64_t SystemMemoryBytes(std::string_view field);
