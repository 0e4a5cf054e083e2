/*
 * Reads and writes the whole-file companion. It holds a 16-byte header, then the entries, then a
 * CRC-32 of everything before it in the last four bytes. Each entry is a record number, a check of
 * that record and its texts, and each text is a field byte, a length byte and UTF-8.
 * MakeTextCompanionEntry keeps only the originals that still count. ParseTextCompanion accepts a
 * file only when every part checks out, and SalvageTextCompanion keeps the sound entries before
 * the first fault. The same CRC-32 gives the record check that ties an entry to the record it was
 * written with.
 */
#include "library/text_companion.h"

#include <array>
#include <cstring>

#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "store/little_endian.h"

namespace {

constexpr char kMagic[8] = {'P', 'L', 'V', 'T', 'E', 'X', 'T', 'S'};
constexpr uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kCheckSize = 4;
// Record number and check take four bytes each, then one byte holds the text count.
constexpr std::size_t kEntryHeadSize = 9;
// A character takes at most four bytes of UTF-8; the longest field holds 50.
constexpr std::size_t kLongestText = 4 * kSongTitleWidth;

// Table k gives the CRC of a byte followed by k zero bytes, so that eight bytes are taken at a
// time (slicing by eight): every record read from the facts store and written with it is summed.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

const CrcTables& CrcTable() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                // Table 0 is the plain byte-at-a-time table of the reflected CRC-32.
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n) {
            for (std::size_t k = 1; k < t.size(); ++k) {
                // Table k extends table k - 1 by one more zero byte: its low byte is shifted out
                // and folded back in through table 0.
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
            }
        }
        return t;
    }();
    return tables;
}

void PutUint32(std::string& out, uint32_t value) {
    uint8_t bytes[4];
    StoreInt32(bytes, static_cast<int32_t>(value));
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

void PutUint16(std::string& out, uint16_t value) {
    uint8_t bytes[2];
    StoreUint16(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(LoadInt32(p));
}

std::string At(std::size_t offset) {
    return "at byte " + std::to_string(offset);
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    const CrcTables& t = CrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; p += 8, left -= 8) {
        // Both words are loaded little-endian, so the block's first byte is the low byte of `low`.
        // That byte has seven bytes after it and takes table 7; the eighth byte takes table 0.
        const uint32_t low = crc ^ Load32(p);
        const uint32_t high = Load32(p + 4);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^
              t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    // The 0 to 7 bytes left over are taken one at a time.
    for (; left > 0; --left, ++p) {
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    }
    // Starting from all ones and inverting at the end gives the usual CRC-32, so an empty span
    // sums to 0.
    return crc ^ 0xFFFFFFFFu;
}

uint32_t RecordCheck(const DiscRecord& record) {
    return RecordCheckOfBytes(SerializeDiscRecord(record));
}

uint32_t RecordCheckOfBytes(const DiscRecordBytes& bytes) {
    // The first four bytes, which FirstFaultyRecord reads as the removed-record mark, are left out
    // of the sum.
    return Crc32(std::span<const uint8_t>(bytes).subspan(4));
}

TextCompanionEntry MakeTextCompanionEntry(int32_t recordNumber, const DiscRecord& record) {
    TextCompanionEntry entry;
    entry.recordNumber = recordNumber;
    for (const OriginalText& original : record.originals.texts) {
        if (CurrentOriginal(record, original.field) == &original) {
            // The byte form is left empty; the companion stores only the field and the text, and
            // the record check stands for the field bytes.
            entry.texts.push_back({original.field, original.text, ""});
        }
    }
    // The check sums the whole record: only an entry that will be written needs it.
    if (!entry.texts.empty()) {
        entry.recordCheck = RecordCheck(record);
    }
    return entry;
}

std::string SerializeTextCompanion(const std::vector<TextCompanionEntry>& entries) {
    std::string out(kMagic, sizeof kMagic);
    PutUint16(out, kVersion);
    // A zero 16-bit word: 8 + 2 + 2 + 4 makes the 16-byte header.
    PutUint16(out, 0);
    PutUint32(out, static_cast<uint32_t>(entries.size()));
    for (const TextCompanionEntry& entry : entries) {
        PutUint32(out, static_cast<uint32_t>(entry.recordNumber));
        PutUint32(out, entry.recordCheck);
        // ReadEntries accepts only values that fit one byte each: up to 54 texts, fields below 54
        // and lengths from 1 to 200.
        out += static_cast<char>(entry.texts.size());
        for (const OriginalText& text : entry.texts) {
            out += static_cast<char>(text.field);
            out += static_cast<char>(text.text.size());
            out += text.text;
        }
    }
    PutUint32(out, Crc32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(out.data()),
                                                  out.size())));
    return out;
}

namespace {

// Reads `count` entries from bytes[kHeaderSize..end) into `entries`; false at the first fault,
// with `problem` saying it and the entries before it kept.
bool ReadEntries(std::span<const uint8_t> bytes, std::size_t end, uint32_t count,
                 std::vector<TextCompanionEntry>& entries, std::string& problem) {
    std::size_t at = kHeaderSize;
    for (uint32_t n = 0; n < count; ++n) {
        const std::size_t entryStart = at;
        // `at` never passes `end`, so the unsigned differences in these checks cannot wrap.
        if (end - at < kEntryHeadSize) {
            problem = "entry " + std::to_string(n + 1) + " runs past the end of the file";
            return false;
        }
        TextCompanionEntry entry;
        entry.recordNumber = LoadInt32(bytes.data() + at);
        entry.recordCheck = Load32(bytes.data() + at + 4);
        const int textCount = bytes[at + 8];
        at += kEntryHeadSize;
        // An entry with no texts is refused, so a writer has to leave out the empty entries that
        // MakeTextCompanionEntry can return.
        if (entry.recordNumber < 1 || textCount < 1 || textCount > kRecordTextFields) {
            problem = "entry " + std::to_string(n + 1) + " " + At(entryStart) + " names record " +
                      std::to_string(entry.recordNumber) + " with " + std::to_string(textCount) +
                      " texts";
            return false;
        }
        int lastField = -1;
        for (int t = 0; t < textCount; ++t) {
            if (end - at < 2) {
                problem = "entry " + std::to_string(n + 1) + " runs past the end of the file";
                return false;
            }
            const int field = bytes[at];
            const std::size_t length = bytes[at + 1];
            // Fields must rise strictly, as in RecordOriginals, so a repeated or out-of-order
            // field counts as damage.
            if (field <= lastField || field >= kRecordTextFields || length < 1 ||
                length > kLongestText || end - at - 2 < length) {
                problem = "a text of entry " + std::to_string(n + 1) + " " + At(at) +
                          " has field " + std::to_string(field) + " and length " +
                          std::to_string(length);
                return false;
            }
            std::string text(reinterpret_cast<const char*>(bytes.data() + at + 2), length);
            // The width is counted in characters, not bytes: 50 three-byte characters, 150 bytes,
            // fit a song title.
            if (!IsValidUtf8(text) || CharacterCount(text) > RecordFieldWidth(field)) {
                problem = "a text of entry " + std::to_string(n + 1) + " " + At(at) +
                          " is not UTF-8 that fits its field";
                return false;
            }
            entry.texts.push_back({field, std::move(text), ""});
            lastField = field;
            at += 2 + length;
        }
        entries.push_back(std::move(entry));
    }
    // Every byte up to the check must belong to the counted entries; leftover bytes are a fault
    // even when each entry read well.
    if (at != end) {
        problem = std::to_string(end - at) + " bytes follow the last entry";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<TextCompanionEntry>> ParseTextCompanion(std::span<const uint8_t> bytes,
                                                                  std::string& problem) {
    if (bytes.size() < kHeaderSize + kCheckSize) {
        problem = "the file is " + std::to_string(bytes.size()) + " bytes, shorter than a header";
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "the file does not start with \"PLVTEXTS\"";
        return std::nullopt;
    }
    const std::size_t end = bytes.size() - kCheckSize;
    // The sum is checked before the version and the count, so damage in either shows up as a check
    // mismatch.
    if (Load32(bytes.data() + end) != Crc32(bytes.first(end))) {
        problem = "the file's check sum does not match its bytes";
        return std::nullopt;
    }
    if (LoadUint16(bytes.data() + 8) != kVersion) {
        problem = "version " + std::to_string(LoadUint16(bytes.data() + 8)) + " is not known";
        return std::nullopt;
    }
    const uint32_t count = Load32(bytes.data() + 12);
    // The smallest entry is 12 bytes (9 of head, 2 of text head, 1 of text), so 100 bytes of
    // entries hold at most 8, and a larger count is refused before reserve runs.
    if (count > (end - kHeaderSize) / (kEntryHeadSize + 3)) {
        problem = "its " + std::to_string(count) + " entries cannot fit in the file";
        return std::nullopt;
    }
    std::vector<TextCompanionEntry> entries;
    entries.reserve(count);
    if (!ReadEntries(bytes, end, count, entries, problem)) {
        return std::nullopt;
    }
    return entries;
}

std::vector<TextCompanionEntry> SalvageTextCompanion(std::span<const uint8_t> bytes) {
    std::vector<TextCompanionEntry> entries;
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return entries;
    }
    // The count and the end may be what is damaged: read entries for as long as they are sound.
    std::string problem;
    // With no count to stop it, reading ends at the first entry that fails; a sound file ends on
    // its 4-byte check, which is shorter than an entry head.
    ReadEntries(bytes, bytes.size(), UINT32_MAX, entries, problem);
    return entries;
}
