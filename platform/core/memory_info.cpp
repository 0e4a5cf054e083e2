/*
 * Finds one named field in /proc/meminfo text and turns its kilobyte figure into bytes.
 * SystemMemoryBytes reads the whole file into a string and passes it to MeminfoBytes, which does
 * all the parsing.
 */
#include "platform/core/memory_info.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

int64_t MeminfoBytes(std::string_view meminfoText, std::string_view field) {
    while (!meminfoText.empty()) {
        const size_t end = meminfoText.find('\n');
        std::string_view line = meminfoText.substr(0, end);
        meminfoText =
            end == std::string_view::npos ? std::string_view{} : meminfoText.substr(end + 1);
        const size_t colon = line.find(':');
        // The name must match exactly up to the colon, so a lowercase spelling does not match. The
        // first matching line decides the result.
        if (colon == std::string_view::npos || line.substr(0, colon) != field) {
            continue;
        }
        std::string_view value = line.substr(colon + 1);
        value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
        int64_t kilobytes = 0;
        const auto [rest, error] =
            std::from_chars(value.data(), value.data() + value.size(), kilobytes);
        // unit is whatever from_chars left after the number: "MemFree:  1024 kB" gives 1024 and
        // "kB", so the result is 1048576.
        std::string_view unit(rest, value.data() + value.size() - rest);
        unit.remove_prefix(std::min(unit.find_first_not_of(' '), unit.size()));
        // Every size field is in kB; a count without the unit or a figure that does not fit in
        // bytes is not a memory size.
        if (error != std::errc{} || kilobytes < 0 || kilobytes > INT64_MAX / 1024 || unit != "kB") {
            return -1;
        }
        return kilobytes * 1024;
    }
    return -1;
}

int64_t SystemMemoryBytes(std::string_view field) {
    std::ifstream file("/proc/meminfo");
    if (!file) {
        return -1;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return MeminfoBytes(text.str(), field);
}
