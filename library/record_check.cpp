#include "library/record_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "library/disc_record.h"
#include "store/store_record_scan.h"

namespace {

// C0 controls and DEL: a terminal takes them as commands, and no field is typed with them. A tab
// is the exception: pasted texts bring them, the keys fold them like blanks, and list shows them
// as the blanks they stand for.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

bool HoldsControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControl);
}

// The export, the list and the report show a cost cut to 6 characters (two decimals before the
// cut); a cost fits when that text reads back as the cost: "1234.0" for 1234 does, "123456" for
// 1234567 or "1234.5" for 1234.56 would be read back as another number.
constexpr std::size_t kCostCharacters = 6;

bool CostFits(double cost) {
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, cost, std::chars_format::fixed, 2);
    if (error != std::errc{}) {
        return false;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.find('.') > kCostCharacters) {
        return false;  // the cut would take whole figures
    }
    const std::string_view cut = text.substr(std::min(text.size(), kCostCharacters));
    return cut.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> DiscRecordFaults(std::span<const uint8_t> bytes, RecordReach reach) {
    std::vector<std::string> faults = DiscRecordRangeFaults(bytes, reach);
    if (bytes.size() < kDiscRecordSize) {
        return faults;
    }
    // Read only where the ranges hold: a cut text or song count would name the wrong bytes. Read
    // in place, and the words made only for a fault: the disks window's first pass holds every
    // record of the library to this.
    const DiscRecordHead head = ParseDiscRecordHead(bytes);
    if (std::isfinite(head.cost) && !CostFits(head.cost)) {
        faults.push_back("the cost does not fit its 6 characters");
    }
    const std::pair<const char*, std::string_view> texts[] = {
        {"artist", head.artist},
        {"title", head.title},
        {"category", head.category},
        {"purchase note", head.purchaseNote},
    };
    for (const auto& [name, text] : texts) {
        if (HoldsControl(text)) {
            faults.push_back(std::string("the ") + name + " holds a control character");
        }
    }
    const int songs = ParseSongCount(bytes);
    for (int k = 0; k < songs; ++k) {
        const SongEntryView song = ParseSongEntry(bytes, static_cast<std::size_t>(k));
        const auto name = [k] { return "song " + std::to_string(k + 1); };
        if (HoldsControl(song.songTitle)) {
            faults.push_back(name() + " title holds a control character");
        }
        const TrackTimes& t = song.times;
        if (t.lengthMin == 0 && t.lengthSec == 0 && t.lengthFrame == 0) {
            faults.push_back(name() + " has no length");
        }
    }
    return faults;
}

std::string LeftOutText(const LeftOutRecord& record) {
    return "record " + std::to_string(record.recordNumber) + ": " + record.fault;
}

std::optional<LeftOutRecord> FirstFaultyRecord(const std::string& libraryPath) {
    std::optional<LeftOutRecord> first;
    std::atomic<bool> stop{false};
    StoreScanRecords(libraryPath, static_cast<int32_t>(kDiscRecordSize), kDiscRecordSize, stop,
                     [&](int32_t n, std::span<const uint8_t> bytes) {
                         if (bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0) {
                             return;  // a removed record
                         }
                         const std::vector<std::string> faults = DiscRecordFaults(bytes);
                         if (!faults.empty()) {
                             first = LeftOutRecord{n, faults.front()};
                             stop = true;
                         }
                     });
    return first;
}
