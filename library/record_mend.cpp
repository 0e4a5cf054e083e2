/*
 * Mends a stored disc record that fails DiscRecordFaults. It parses the record, changes only what
 * can be set right from what is already stored, serializes the result and checks it again. Each
 * fault of the first check then ends up listed as mended or stays in the second check. A record
 * with no faults comes back as its own bytes, with both lists empty.
 */
#include "library/record_mend.h"

#include <algorithm>
#include <cmath>

#include "library/record_check.h"

namespace {

constexpr std::size_t kSongCountAt = 109;  // disc_record.h

// A NUL is where a written text ended: what lies after it was never typed.
void MendText(std::string& text) {
    if (const std::size_t end = text.find('\0'); end != std::string::npos) {
        text.resize(end);
    }
    std::erase_if(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

}  // namespace

RecordMend MendDiscRecord(std::span<const uint8_t> bytes) {
    RecordMend mend;
    const std::vector<std::string> faults = DiscRecordFaults(bytes);
    std::copy_n(bytes.begin(), std::min(bytes.size(), mend.bytes.size()), mend.bytes.begin());
    if (faults.empty()) {
        return mend;
    }
    // ParseDiscRecord already holds every length to its field and the song count to 50.
    DiscRecord record = ParseDiscRecord(bytes);
    // The raw byte, not the parsed count, shows a damaged count; with songs 1 to 12 written and
    // entry 13 empty, the count becomes 12.
    if (bytes.size() > kSongCountAt && bytes[kSongCountAt] > kMaxTracks) {
        // The count is damaged, not the songs: the disc has the songs that were written.
        const auto written =
            std::find_if(record.songTable.begin(), record.songTable.end(),
                         [](const SongEntry& song) { return song == SongEntry{}; });
        record.songCount = static_cast<uint8_t>(written - record.songTable.begin());
    }
    for (std::string* text :
         {&record.artist, &record.title, &record.category, &record.purchaseNote}) {
        MendText(*text);
    }
    // Clearing the entries past the count keeps their old bytes out of the serialized record.
    for (std::size_t k = 0; k < kMaxTracks; ++k) {
        SongEntry& song = record.songTable[k];
        if (k < record.songCount) {
            MendText(song.songTitle);
        } else {
            song = SongEntry{};
        }
    }
    // Any track from 0 up to the count passes; the program is kept only when its flag is 0, or is
    // 1 and every track passes.
    const bool programNamesSongs =
        std::all_of(record.savedProgram.begin(), record.savedProgram.end(),
                    [&record](uint16_t track) { return track <= record.songCount; });
    if (record.hasSavedProgram > 1 || (record.hasSavedProgram == 1 && !programNamesSongs)) {
        record.hasSavedProgram = 0;
        record.savedProgram.fill(0);
    }
    if (!std::isfinite(record.cost)) {
        record.cost = 0.0;
    }
    // The cost rule is applied by checking the serialized record and matching its fault by the
    // text "the cost ", so DiscRecordFaults must keep that wording.
    const std::vector<std::string> costFaults = DiscRecordFaults(SerializeDiscRecord(record));
    if (std::any_of(costFaults.begin(), costFaults.end(),
                    [](const std::string& fault) { return fault.starts_with("the cost "); })) {
        record.cost = 0.0;
    }
    mend.bytes = SerializeDiscRecord(record);
    mend.unmended = DiscRecordFaults(mend.bytes);
    // Faults are compared by their exact text; one whose line is gone from the second check counts
    // as mended.
    for (const std::string& fault : faults) {
        if (std::find(mend.unmended.begin(), mend.unmended.end(), fault) == mend.unmended.end()) {
            mend.mended.push_back(fault);
        }
    }
    return mend;
}
