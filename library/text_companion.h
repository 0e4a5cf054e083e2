#pragma once
// The library's companion file of texts: the original texts (UTF-8, any language) of the discs
// whose texts differ from the one-byte forms their records hold (record_originals.h). A library
// NAME keeps it as NAME.UTF beside NAME.DAT; a library without it has no such texts. It is written
// whole, as a new file renamed over the old one, with each commit of the library.
//
// File, integers little-endian:
//
//   OFFSET  SIZE  FIELD
//        0     8  magic        "PLVTEXTS"
//        8     2  version      1
//       10     2  reserved     0
//       12     4  entryCount   entries that follow
//       16     …  entries      one after the other, by rising record number
//   end - 4    4  fileCheck    CRC-32 (the common polynomial 0xEDB88320) of every byte before it
//
// Entry:
//
//   OFFSET  SIZE  FIELD
//        0     4  recordNumber  the data file's record (1..) that the texts belong to
//        4     4  recordCheck   CRC-32 of that record's bytes 4..3360 as the library wrote them
//                               with these texts: texts whose record has changed since, or whose
//                               slot another disc now holds, never show with it
//        8     1  textCount     1..54
//        9     …  texts         by rising field number, each:
//                                 0   1  field   0 artist, 1 title, 2 category, 3 purchase note,
//                                                3 + k song k (1..50)
//                                 1   1  length  bytes of the text, 1..200
//                                 2   …  text    well-formed UTF-8 of at most the field's width in
//                                                characters
//
// A record number appears twice only in the file written just before the record store's commit:
// it holds the texts of the record as committed and as about to be committed, so that whichever
// the store holds after a crash finds its own. The file written after the commit has one entry a
// record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/disc_record.h"

inline constexpr std::string_view kTextCompanionExtension = "UTF";

struct TextCompanionEntry {
    int32_t recordNumber = 0;
    uint32_t recordCheck = 0;
    std::vector<OriginalText> texts;  // oneByte left empty: the record's bytes say it

    bool operator==(const TextCompanionEntry&) const = default;
};

// CRC-32 (the common polynomial 0xEDB88320) of `bytes`.
uint32_t Crc32(std::span<const uint8_t> bytes);

// CRC-32 of the record's bytes as SerializeDiscRecord writes them, less the deleted mark.
uint32_t RecordCheck(const DiscRecord& record);
// The same of the record's bytes, SerializeDiscRecord's, when the caller has them already.
uint32_t RecordCheckOfBytes(const DiscRecordBytes& bytes);

// The entry of record `recordNumber`: its current originals. No texts (and a check of 0) when it
// has none.
TextCompanionEntry MakeTextCompanionEntry(int32_t recordNumber, const DiscRecord& record);

std::string SerializeTextCompanion(const std::vector<TextCompanionEntry>& entries);

// The entries of a companion file, or nullopt with `problem` saying what is wrong where. Every
// length is checked against what is left of the file before it is used.
std::optional<std::vector<TextCompanionEntry>> ParseTextCompanion(std::span<const uint8_t> bytes,
                                                                  std::string& problem);

// What can still be read of a damaged companion file: its entries from the start up to the first
// one that is not sound (the file's check sum and count not trusted).
std::vector<TextCompanionEntry> SalvageTextCompanion(std::span<const uint8_t> bytes);
