/*
 * Keeps each disc's current original texts and DiscFacts as a tagged payload that is split over
 * fixed-size chunks in a record store. Each chunk is indexed by record number, generation and
 * chunk number. EncodeDiscFacts and PrepareDiscFacts build payloads, and InsertDiscFactsPayload
 * cuts a payload into chunks, each with a head and a CRC, and indexes them, undoing its own writes
 * on failure. Readers walk the index with WalkFrom, Gather chunks per (record, generation) while
 * checking every head, and Finish decodes the whole entries. RebuildDiscFactsStore ignores the
 * index, reads every live chunk, then reindexes or removes each one. Every failure code ends up in
 * the file-wide lastCode, which DiscFactsLastError returns.
 */
#include "library/disc_facts_store.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>

#include "library/record_texts.h"
#include "library/text_companion.h"
#include "store/little_endian.h"

namespace {

// The single index of Layout; every key lookup, insert and removal here goes through it.
constexpr int kFactsIndex = 1;
constexpr std::size_t kKeyLength = 9;
// The payload starts at byte 28. Head bytes 4 up to 20 are covered by the chunk's CRC; the deleted
// mark before them and the CRC field after them are not.
constexpr std::size_t kHeadSize = 28;
constexpr std::size_t kCheckedHeadEnd = 20;
// Chunk index and chunk count are each stored in one byte, which caps an entry at 255 chunks.
constexpr int kMostChunks = 255;

// The enumerators count up from 1, and their values are written into payloads, so their order is
// part of the stored format.
enum Tag : uint8_t {
    kOriginalTag = 1,
    kReleaseTag,
    kReleaseGroupTag,
    kArtistIdTag,
    kDateTag,
    kLabelTag,
    kCatalogueTag,
    kBarcodeTag,
    kTrackIdTag,
    kRecordingIdTag,
    kIsrcTag,
    kRipSheetTag,
    kRipVerdictTag,
    kWholeTextTag,
};

using Chunk = std::array<uint8_t, kDiscFactsChunkSize>;

// Shared by create, open and rebuild so that all three describe the index with the same key
// length.
std::array<StoreIndexSpec, 1> Layout() {
    return {StoreIndexSpec{static_cast<uint8_t>(kKeyLength), 0}};
}

// Most significant byte first, so byte-wise key order matches numeric order: record 1 (00 00 00
// 01) sorts before record 256 (00 00 01 00).
void PutBigEndian(std::string& key, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        key += static_cast<char>((value >> shift) & 0xFF);
    }
}

uint32_t BigEndian(const std::string& key, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        value = (value << 8) | static_cast<uint8_t>(key[at + k]);
    }
    return value;
}

// Nine bytes: record number, generation, then the chunk number as one byte, so one entry's chunks
// are adjacent and in chunk order.
std::string MakeKey(int32_t recordNumber, uint32_t generation, int chunk) {
    std::string key;
    PutBigEndian(key, static_cast<uint32_t>(recordNumber));
    PutBigEndian(key, generation);
    key += static_cast<char>(chunk);
    return key;
}

// An item of `bytes`, after `lead` when given (a field or track number); at most 0xFFFF bytes.
void PutItem(std::string& out, uint8_t tag, std::optional<char> lead, std::string_view bytes) {
    // The length counts the lead byte and is capped at 0xFFFF, and bytes past the cap are not
    // written. For example, a lead plus 10 bytes gives length 11, written low byte first as 0B 00.
    const std::size_t leadSize = lead ? 1 : 0;
    const std::size_t length = std::min<std::size_t>(leadSize + bytes.size(), 0xFFFF);
    out += static_cast<char>(tag);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    if (lead) {
        out += *lead;
    }
    out.append(bytes.substr(0, length - leadSize));
}

void PutItem(std::string& out, uint8_t tag, std::string_view bytes) {
    PutItem(out, tag, std::nullopt, bytes);
}

void PutTrackItems(std::string& out, uint8_t tag, const std::vector<std::string>& values) {
    // Only the first 99 values are written, each with its 1-based index as the lead byte. Empty
    // values are skipped, and decoding refills the gaps with empty strings through SetTrackItem.
    for (std::size_t k = 0; k < values.size() && k < 99; ++k) {
        if (!values[k].empty()) {
            PutItem(out, tag, static_cast<char>(k + 1), values[k]);
        }
    }
}

// `track` is 1-based and must be at least 1, which DecodeDiscFacts checks first. The list grows to
// fit, so track 3 set on an empty list gives {"", "", text}.
void SetTrackItem(std::vector<std::string>& values, std::size_t track, std::string text) {
    if (values.size() < track) {
        values.resize(track);
    }
    values[track - 1] = std::move(text);
}

struct ChunkHead {
    int32_t recordNumber = 0;
    uint32_t recordCheck = 0;
    uint32_t generation = 0;
    int chunk = 0;
    int count = 0;
    std::size_t length = 0;
};

// Head bytes 4..19 and the first `length` payload bytes are copied into one buffer and hashed
// together. `length` must not exceed kDiscFactsPayloadSize, which ReadHead checks before calling.
uint32_t ChunkCheck(const Chunk& chunk, std::size_t length) {
    std::array<uint8_t, kCheckedHeadEnd - 4 + kDiscFactsPayloadSize> checked{};
    std::copy(chunk.begin() + 4, chunk.begin() + kCheckedHeadEnd, checked.begin());
    std::copy(chunk.begin() + kHeadSize, chunk.begin() + kHeadSize + length,
              checked.begin() + (kCheckedHeadEnd - 4));
    return Crc32(std::span<const uint8_t>(checked.data(), kCheckedHeadEnd - 4 + length));
}

// The head of a chunk, or false when the chunk is not sound.
bool ReadHead(const Chunk& chunk, ChunkHead& head) {
    head.recordNumber = LoadInt32(&chunk[4]);
    head.recordCheck = static_cast<uint32_t>(LoadInt32(&chunk[8]));
    head.generation = static_cast<uint32_t>(LoadInt32(&chunk[12]));
    head.chunk = chunk[16];
    head.count = chunk[17];
    head.length = LoadUint16(&chunk[18]);
    // The CRC is compared only after these range checks pass. The head is filled even when false
    // is returned, and RebuildDiscFactsStore relies on that to read the record number of an
    // unsound chunk.
    if (LoadInt32(&chunk[0]) != 0 || head.recordNumber <= 0 || head.count == 0 ||
        head.chunk >= head.count || head.length > kDiscFactsPayloadSize) {
        return false;
    }
    return static_cast<uint32_t>(LoadInt32(&chunk[20])) == ChunkCheck(chunk, head.length);
}

// One value for the whole file, not one per store, so DiscFactsLastError reports the latest
// failure of any store.
int32_t lastCode = 0;

bool Ok() {
    // Each store call here is followed by Ok, so lastCode tracks the last step: 0 after success,
    // the store's code after failure.
    lastCode = LastStoreStatus().ok ? 0 : LastStoreStatus().errorCode;
    return LastStoreStatus().ok;
}

bool ReadChunk(RecordStore* store, int32_t n, Chunk& chunk) {
    StoreReadRecord(store, n, chunk);
    return Ok();
}

// One entry's chunks as the index lists them, read in chunk order.
struct Gathered {
    ChunkHead head;
    std::string payload;
    int chunks = 0;
    bool sound = true;
};

// Adds chunk `n`, indexed under `key`, to the entry it belongs to. False when it cannot be read.
bool Gather(RecordStore* store, const std::string& key, int32_t n,
            std::map<std::pair<int32_t, uint32_t>, Gathered>& entries) {
    const int32_t recordNumber = static_cast<int32_t>(BigEndian(key, 0));
    const uint32_t generation = BigEndian(key, 4);
    const int chunkIndex = static_cast<uint8_t>(key[8]);
    // The map entry is created before the read, so it exists even when the read then fails.
    Gathered& entry = entries[{recordNumber, generation}];
    entry.head.recordNumber = recordNumber;
    entry.head.generation = generation;
    Chunk chunk{};
    // A failed read stops the whole walk, whereas an unsound chunk only marks its entry.
    if (!ReadChunk(store, n, chunk)) {
        return false;
    }
    ChunkHead head;
    // A chunk is taken only in sequence. Its head must match its key, its index must equal the
    // number of chunks already seen, and after the first chunk it must agree with the others on
    // count and record check. Once an entry is marked unsound it stays unsound.
    if (!ReadHead(chunk, head) || head.recordNumber != recordNumber ||
        head.generation != generation || head.chunk != chunkIndex || chunkIndex != entry.chunks ||
        (entry.chunks > 0 &&
         (head.count != entry.head.count || head.recordCheck != entry.head.recordCheck))) {
        entry.sound = false;
    } else {
        entry.head.recordCheck = head.recordCheck;
        entry.head.count = head.count;
        entry.payload.append(reinterpret_cast<const char*>(&chunk[kHeadSize]), head.length);
    }
    // Counted even when unsound, so Finish sees the chunk's position as used, and a later chunk
    // must still follow it in order.
    ++entry.chunks;
    return true;
}

// Turns a gathered entry into `entry`; false when it is not whole and sound.
bool Finish(const Gathered& gathered, DiscFactsEntry& entry) {
    // The key fields are set before decoding, so a caller gets them even for a broken entry, as
    // VisitDiscFactsEntries does when it passes whole as false.
    entry = DiscFactsEntry{};
    entry.recordNumber = gathered.head.recordNumber;
    entry.generation = gathered.head.generation;
    entry.recordCheck = gathered.head.recordCheck;
    // Whole means chunks 0 to count-1 all arrived in order. For example, count 3 with only chunks
    // 0 and 1 indexed leaves chunks at 2, and the entry fails.
    return gathered.sound && gathered.chunks == gathered.head.count &&
           DecodeDiscFacts(gathered.payload, entry);
}

// Visits the index entries whose key starts with `prefix` (all of them when it is empty).
bool WalkFrom(RecordStore* store, const std::string& prefix,
              const std::function<bool(const std::string& key, int32_t n)>& visit) {
    // The prefix is padded with zero bytes into the smallest full key that has it. When there is
    // no exact match (key-not-found), StoreNextEntry is called to go on from there; any other
    // locate error fails the walk.
    std::string key = prefix + std::string(kKeyLength - prefix.size(), '\0');
    int32_t n = StoreLocateEntry(store, kFactsIndex, key);
    if (!Ok()) {
        if (LastStoreStatus().errorCode != kStoreKeyNotFound) {
            return false;
        }
        StoreNextEntry(store, kFactsIndex, key, n);
    }
    while (true) {
        if (!Ok()) {
            // Reaching the end of the index ends the walk successfully and clears lastCode; any
            // other error returns false and keeps its code.
            const bool atEnd = LastStoreStatus().errorCode == kStoreEndOfIndex;
            lastCode = atEnd ? 0 : lastCode;
            return atEnd;
        }
        // Keys arrive in order, so the first key without the prefix is past every key that has it.
        if (key.compare(0, prefix.size(), prefix) != 0) {
            return true;
        }
        if (!visit(key, n)) {
            return false;
        }
        StoreNextEntry(store, kFactsIndex, key, n);
    }
}

std::string RecordPrefix(int32_t recordNumber) {
    std::string prefix;
    PutBigEndian(prefix, static_cast<uint32_t>(recordNumber));
    return prefix;
}

}  // namespace

int32_t DiscFactsLastError() {
    return lastCode;
}

std::string DiscFactsStoreName(const std::string& libraryPath) {
    return libraryPath + "_FACTS";
}

bool DiscFactsStoreExists(const std::string& libraryPath) {
    std::error_code error;
    // This overload of exists reports errors through `error` instead of throwing, so a failed
    // check reads as false.
    return std::filesystem::exists(DiscFactsStoreName(libraryPath) + ".DAT", error);
}

namespace {

// The originals of `record` that still count, in the list's order: those whose field holds the
// form they were set with, and only the first such one of a field (as CurrentOriginal takes it),
// found in one pass rather than a search of the list for each.
struct CurrentTexts {
    // There is at most one original per field, so kRecordTextFields slots suffice. The pointers
    // point into record.originals.texts and are valid only while that list is unchanged.
    std::array<const OriginalText*, kRecordTextFields> texts{};
    std::size_t count = 0;
};

CurrentTexts CurrentTextsOf(const DiscRecord& record) {
    CurrentTexts current;
    std::bitset<kRecordTextFields> taken;
    for (const OriginalText& original : record.originals.texts) {
        // Skipped: a field out of range, a field already taken (so the first original wins), or an
        // original whose saved bytes differ from the field's current bytes.
        if (original.field < 0 || original.field >= kRecordTextFields || taken[original.field] ||
            original.oneByte != RecordFieldBytes(record, original.field)) {
            continue;
        }
        taken[original.field] = true;
        current.texts[current.count++] = &original;
    }
    return current;
}

// Drops from `whole` (of `record`'s facts) each whole text whose field was changed since.
void KeepCurrentWholeTexts(const DiscRecord& record, std::vector<std::string>& whole) {
    // Whole texts past the field count are dropped. Trailing empty values are trimmed so that a
    // list with nothing left encodes nothing and compares equal to an empty one.
    whole.resize(std::min<std::size_t>(whole.size(), kRecordTextFields));
    for (std::size_t field = 0; field < whole.size(); ++field) {
        if (!whole[field].empty() && !CurrentWholeText(record, static_cast<int>(field))) {
            whole[field].clear();
        }
    }
    while (!whole.empty() && whole.back().empty()) {
        whole.pop_back();
    }
}

void PutOriginalItem(std::string& out, int field, const std::string& text) {
    // The field goes in as the lead byte, so field 0 writes a zero byte. DecodeDiscFacts accepts
    // this for original items, which it checks only against kRecordTextFields.
    PutItem(out, kOriginalTag, static_cast<char>(field), text);
}

void PutFactItems(std::string& out, const DiscFacts& f) {
    // Each single-valued fact is written only when it is non-empty; one that is left out stays at
    // its default when decoded.
    const std::pair<Tag, const std::string*> single[] = {
        {kReleaseTag, &f.releaseId},     {kReleaseGroupTag, &f.releaseGroupId},
        {kArtistIdTag, &f.artistId},     {kDateTag, &f.date},
        {kLabelTag, &f.label},           {kCatalogueTag, &f.catalogueNumber},
        {kBarcodeTag, &f.barcode},       {kRipSheetTag, &f.ripSheet},
        {kRipVerdictTag, &f.ripVerdict},
    };
    for (const auto& [tag, value] : single) {
        if (!value->empty()) {
            PutItem(out, tag, *value);
        }
    }
    PutTrackItems(out, kTrackIdTag, f.trackIds);
    PutTrackItems(out, kRecordingIdTag, f.recordingIds);
    PutTrackItems(out, kIsrcTag, f.isrcs);
    // Numbered from 1 as tracks are, so that field 0 (the artist) is never a zero byte.
    PutTrackItems(out, kWholeTextTag, f.wholeTexts);
}

}  // namespace

DiscFactsEntry MakeDiscFactsEntry(int32_t recordNumber, const DiscRecord& record) {
    DiscFactsEntry entry;
    entry.recordNumber = recordNumber;
    const CurrentTexts current = CurrentTextsOf(record);
    for (std::size_t k = 0; k < current.count; ++k) {
        // oneByte is left empty, as the header's comment on DiscFactsEntry::texts says.
        entry.texts.push_back({current.texts[k]->field, current.texts[k]->text, ""});
    }
    entry.facts = record.facts;
    KeepCurrentWholeTexts(record, entry.facts.wholeTexts);
    // The check sums the whole record: only an entry that will be written needs it.
    if (!entry.Empty()) {
        entry.recordCheck = RecordCheck(record);
    }
    return entry;
}

// This must give the same payload as EncodeDiscFacts(MakeDiscFactsEntry(record)): originals first,
// in CurrentTextsOf order, then PutFactItems over the facts with changed whole texts dropped.
PreparedDiscFacts PrepareDiscFacts(const DiscRecord& record, const DiscRecordBytes& bytes) {
    PreparedDiscFacts prepared;
    const CurrentTexts current = CurrentTextsOf(record);
    // The record's facts as they are, unless a whole text has to be left out: most discs of an
    // import have no facts, and those that do seldom a whole text.
    std::optional<DiscFacts> kept;
    if (!record.facts.wholeTexts.empty()) {
        kept = record.facts;
        KeepCurrentWholeTexts(record, kept->wholeTexts);
    }
    const DiscFacts& facts = kept ? *kept : record.facts;
    // The same emptiness test as DiscFactsEntry::Empty: no current originals and no facts.
    if (current.count == 0 && facts.Empty()) {
        return prepared;
    }
    prepared.empty = false;
    // The check is taken from the serialized bytes that will be stored, not by serializing the
    // record again.
    prepared.recordCheck = RecordCheckOfBytes(bytes);
    std::size_t size = 0;
    // Each original item takes 4 bytes besides its text: the tag, two length bytes and the field
    // byte. Fact items are not counted, so the string may still grow past this reservation.
    for (std::size_t k = 0; k < current.count; ++k) {
        size += 4 + current.texts[k]->text.size();
    }
    prepared.payload.reserve(size);
    for (std::size_t k = 0; k < current.count; ++k) {
        PutOriginalItem(prepared.payload, current.texts[k]->field, current.texts[k]->text);
    }
    PutFactItems(prepared.payload, facts);
    return prepared;
}

void ApplyDiscFactsEntry(const DiscFactsEntry& entry, DiscRecord& record) {
    // Each original's bytes are taken from the record as it now stands, so CurrentTextsOf treats
    // every applied text as current for that record.
    record.originals.texts.clear();
    for (const OriginalText& original : entry.texts) {
        record.originals.texts.push_back(
            {original.field, original.text, RecordFieldBytes(record, original.field)});
    }
    record.facts = entry.facts;
}

std::string EncodeDiscFacts(const DiscFactsEntry& entry) {
    std::string out;
    // Originals come first, in the entry's order; DecodeDiscFacts accepts them only in strictly
    // rising field order.
    for (const OriginalText& text : entry.texts) {
        PutOriginalItem(out, text.field, text.text);
    }
    PutFactItems(out, entry.facts);
    return out;
}

// Items are added to `entry` as it is given; Finish clears it first. For example, bytes 02 05 00
// followed by five bytes set releaseId to those five bytes.
bool DecodeDiscFacts(const std::string& payload, DiscFactsEntry& entry) {
    std::size_t at = 0;
    DiscFacts& f = entry.facts;
    while (at < payload.size()) {
        // Fewer than 3 bytes cannot hold an item's tag and length, so a truncated payload fails
        // here or at the length check below.
        if (payload.size() - at < 3) {
            return false;
        }
        const auto tag = static_cast<uint8_t>(payload[at]);
        const std::size_t length =
            static_cast<uint8_t>(payload[at + 1]) |
            (static_cast<std::size_t>(static_cast<uint8_t>(payload[at + 2])) << 8);
        at += 3;
        if (payload.size() - at < length) {
            return false;
        }
        std::string bytes = payload.substr(at, length);
        at += length;
        const bool trackItem =
            tag == kTrackIdTag || tag == kRecordingIdTag || tag == kIsrcTag || tag == kWholeTextTag;
        // Original and track items must hold at least their lead byte.
        if ((tag == kOriginalTag || trackItem) && bytes.empty()) {
            return false;
        }
        const auto first = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
        switch (tag) {
            case kOriginalTag:
                // Fields must rise strictly, so field 1 followed by 1, or 3 followed by 2, fails;
                // this also rejects a field given twice.
                if (first >= kRecordTextFields ||
                    (!entry.texts.empty() && entry.texts.back().field >= first)) {
                    return false;
                }
                entry.texts.push_back({first, bytes.substr(1), ""});
                break;
            case kReleaseTag:
                f.releaseId = std::move(bytes);
                break;
            case kReleaseGroupTag:
                f.releaseGroupId = std::move(bytes);
                break;
            case kArtistIdTag:
                f.artistId = std::move(bytes);
                break;
            case kDateTag:
                f.date = std::move(bytes);
                break;
            case kLabelTag:
                f.label = std::move(bytes);
                break;
            case kCatalogueTag:
                f.catalogueNumber = std::move(bytes);
                break;
            case kBarcodeTag:
                f.barcode = std::move(bytes);
                break;
            case kRipSheetTag:
                f.ripSheet = std::move(bytes);
                break;
            case kRipVerdictTag:
                f.ripVerdict = std::move(bytes);
                break;
            case kTrackIdTag:
            case kRecordingIdTag:
            case kIsrcTag:
            case kWholeTextTag: {
                // Whole texts are numbered field + 1, so their leads run from 1 to
                // kRecordTextFields; the other track items run from 1 to 99. A lead of 0 fails for
                // all of them.
                const int most = tag == kWholeTextTag ? kRecordTextFields : 99;
                if (first == 0 || first > most) {
                    return false;
                }
                auto& values = tag == kTrackIdTag       ? f.trackIds
                               : tag == kRecordingIdTag ? f.recordingIds
                               : tag == kIsrcTag        ? f.isrcs
                                                        : f.wholeTexts;
                SetTrackItem(values, first, bytes.substr(1));
                break;
            }
            default:
                break;  // a later program's fact: passed over
        }
    }
    return true;
}

bool CreateDiscFactsStore(const std::string& libraryPath) {
    const auto layout = Layout();
    StoreCreate(DiscFactsStoreName(libraryPath), kDiscFactsChunkSize, 1, layout);
    return Ok();
}

RecordStore* OpenDiscFactsStore(const std::string& libraryPath, bool forReading) {
    const auto layout = Layout();
    const std::string name = DiscFactsStoreName(libraryPath);
    // Both kinds of open pass the chunk size and Layout that CreateDiscFactsStore used.
    return forReading ? StoreOpenForReading(name, kDiscFactsChunkSize, layout)
                      : StoreOpenShaped(name, kDiscFactsChunkSize, layout);
}

bool ReadDiscFactsEntries(RecordStore* store, int32_t recordNumber,
                          std::vector<DiscFactsEntry>& entries, int* broken) {
    entries.clear();
    // Keyed by (record, generation), so the entries come out oldest generation first.
    std::map<std::pair<int32_t, uint32_t>, Gathered> gathered;
    if (!WalkFrom(store, RecordPrefix(recordNumber), [&](const std::string& key, int32_t n) {
            return Gather(store, key, n, gathered);
        })) {
        return false;
    }
    for (const auto& [id, one] : gathered) {
        DiscFactsEntry entry;
        if (Finish(one, entry)) {
            entries.push_back(std::move(entry));
        } else if (broken != nullptr) {
            ++*broken;
        }
    }
    return true;
}

bool DiscFactsGenerations(RecordStore* store, int32_t recordNumber,
                          std::vector<uint32_t>& generations) {
    generations.clear();
    return WalkFrom(store, RecordPrefix(recordNumber), [&](const std::string& key, int32_t) {
        const uint32_t generation = BigEndian(key, 4);
        // Keys arrive in order, so an entry's chunks are neighbours, and comparing with the last
        // generation collapses them into one value.
        if (generations.empty() || generations.back() != generation) {
            generations.push_back(generation);
        }
        return true;
    });
}

bool DiscFactsRecords(RecordStore* store, std::vector<int32_t>& records) {
    records.clear();
    // An empty prefix walks every key; record numbers are collapsed the same way as generations
    // above.
    return WalkFrom(store, "", [&records](const std::string& key, int32_t) {
        const auto n = static_cast<int32_t>(BigEndian(key, 0));
        if (records.empty() || records.back() != n) {
            records.push_back(n);
        }
        return true;
    });
}

bool InsertDiscFactsEntry(RecordStore* store, const DiscFactsEntry& entry) {
    return InsertDiscFactsPayload(store, entry.recordNumber, entry.recordCheck, entry.generation,
                                  EncodeDiscFacts(entry));
}

bool InsertDiscFactsPayload(RecordStore* store, int32_t recordNumber, uint32_t recordCheck,
                            uint32_t generation, const std::string& payload) {
    // The payload size is rounded up to whole chunks, with at least one: 484 bytes give 1 chunk,
    // 485 give 2, and an empty payload still gets 1.
    const std::size_t count = std::max<std::size_t>(
        1, (payload.size() + kDiscFactsPayloadSize - 1) / kDiscFactsPayloadSize);
    if (count > kMostChunks) {
        lastCode = kStoreSystemError;
        return false;
    }
    std::vector<std::pair<int32_t, std::string>> made;
    // Removes each chunk written so far, and its index entry if it got one. The failure's code is
    // saved first because the removals overwrite the store's status.
    const auto undo = [&] {
        const int32_t failure = LastStoreStatus().errorCode;
        for (const auto& [n, key] : made) {
            if (!key.empty()) {
                StoreRemoveEntry(store, kFactsIndex, n, key);
            }
            StoreRemoveRecord(store, n);
        }
        lastCode = failure;
        return false;
    };
    for (std::size_t k = 0; k < count; ++k) {
        Chunk chunk{};
        const std::size_t from = k * kDiscFactsPayloadSize;
        // The last chunk takes the remainder: 600 bytes give chunks of 484 and 116.
        const std::size_t length = std::min(kDiscFactsPayloadSize, payload.size() - from);
        StoreInt32(&chunk[4], recordNumber);
        StoreInt32(&chunk[8], static_cast<int32_t>(recordCheck));
        StoreInt32(&chunk[12], static_cast<int32_t>(generation));
        chunk[16] = static_cast<uint8_t>(k);
        chunk[17] = static_cast<uint8_t>(count);
        StoreUint16(&chunk[18], static_cast<uint16_t>(length));
        std::memcpy(&chunk[kHeadSize], payload.data() + from, length);
        // The CRC is computed only after every head field and the payload are in place, since it
        // covers them.
        StoreInt32(&chunk[20], static_cast<int32_t>(ChunkCheck(chunk, length)));
        const int32_t n = StoreInsertRecord(store, chunk);
        if (!Ok()) {
            return undo();
        }
        // Recorded before indexing, so undo also removes a chunk whose index insert failed.
        made.emplace_back(n, "");
        const std::string key = MakeKey(recordNumber, generation, static_cast<int>(k));
        StoreInsertEntry(store, kFactsIndex, n, key);
        if (!Ok()) {
            return undo();
        }
        made.back().second = key;
    }
    return true;
}

bool RemoveDiscFactsEntry(RecordStore* store, int32_t recordNumber, uint32_t generation) {
    std::string prefix = RecordPrefix(recordNumber);
    // Record number and generation together give an 8-byte prefix, so only this entry's chunks are
    // walked.
    PutBigEndian(prefix, generation);
    std::vector<std::pair<std::string, int32_t>> chunks;
    // Keys are collected first and removed only after the walk, so the walk runs over an index
    // that has not changed yet.
    if (!WalkFrom(store, prefix, [&](const std::string& key, int32_t n) {
            chunks.emplace_back(key, n);
            return true;
        })) {
        return false;
    }
    // Stops at the first failure, leaving the chunks after it in place.
    for (const auto& [key, n] : chunks) {
        StoreRemoveEntry(store, kFactsIndex, n, key);
        if (!Ok()) {
            return false;
        }
        StoreRemoveRecord(store, n);
        if (!Ok()) {
            return false;
        }
    }
    return true;
}

bool VisitDiscFactsEntries(RecordStore* store,
                           const std::function<void(const DiscFactsEntry&, bool whole)>& visit) {
    std::map<std::pair<int32_t, uint32_t>, Gathered> gathered;
    // Visits each gathered entry, whole or not, then empties the map.
    const auto flush = [&] {
        for (const auto& [id, one] : gathered) {
            DiscFactsEntry entry;
            const bool whole = Finish(one, entry);
            visit(entry, whole);
        }
        gathered.clear();
    };
    const bool walked = WalkFrom(store, "", [&](const std::string& key, int32_t n) {
        // Keys arrive in order, so a key of another (record, generation) means the gathered entry
        // has all its indexed chunks. It is flushed first, so the map holds at most one entry.
        if (!gathered.empty() &&
            gathered.begin()->first !=
                std::make_pair(static_cast<int32_t>(BigEndian(key, 0)), BigEndian(key, 4))) {
            flush();
        }
        return Gather(store, key, n, gathered);
    });
    // After a failed walk, the last gathered entry is not visited.
    if (walked) {
        flush();
    }
    return walked;
}

RecordStore* RebuildDiscFactsStore(const std::string& libraryPath,
                                   const std::function<bool(const DiscFactsEntry&)>& keep,
                                   int& dropped, std::vector<std::string>& backups,
                                   std::set<int32_t>* named) {
    dropped = 0;
    const auto layout = Layout();
    std::vector<int32_t> live;
    RecordStore* store = StoreOpenForRebuild(DiscFactsStoreName(libraryPath), kDiscFactsChunkSize,
                                             layout, live, backups);
    if (store == nullptr) {
        return nullptr;
    }
    // The chunks of each entry by record number and generation, sound ones only.
    struct Found {
        ChunkHead head;
        std::map<int, std::pair<int32_t, std::string>> chunks;  // chunk -> store record, payload
        bool sound = true;
    };
    std::map<std::pair<int32_t, uint32_t>, Found> found;
    std::vector<int32_t> unsound;
    std::map<std::pair<int32_t, uint32_t>, std::vector<int32_t>> unsoundOf;
    // Each live chunk goes one of three ways. An unsound chunk with no usable record number is
    // removed alone; an unsound chunk that has one is set aside under its head's key; a sound
    // chunk joins its entry.
    for (const int32_t n : live) {
        Chunk chunk{};
        ChunkHead head;
        if (!ReadChunk(store, n, chunk)) {
            StoreAbandon(store);
            return nullptr;
        }
        const bool sound = ReadHead(chunk, head);
        // The record number is taken from the head even for an unsound chunk, as long as it is
        // positive.
        if (named != nullptr && head.recordNumber > 0) {
            named->insert(head.recordNumber);
        }
        if (!sound && head.recordNumber <= 0) {
            unsound.push_back(n);  // of no entry that can be named
            continue;
        }
        if (!sound) {
            // Its head is not to be trusted: it never joins an entry whose chunks are sound.
            unsoundOf[{head.recordNumber, head.generation}].push_back(n);
            continue;
        }
        Found& entry = found[{head.recordNumber, head.generation}];
        // A sound chunk that disagrees with the entry's earlier chunks on count or record check,
        // or repeats an index, marks the entry unsound; at a repeated index the later chunk
        // replaces the earlier one.
        if (!entry.chunks.empty() &&
            (entry.head.count != head.count || entry.head.recordCheck != head.recordCheck ||
             entry.chunks.count(head.chunk) != 0)) {
            entry.sound = false;
        }
        entry.head = head;
        entry.chunks[head.chunk] = {
            n, std::string(reinterpret_cast<const char*>(&chunk[kHeadSize]), head.length)};
    }
    // Walked in reverse key order, so each record's newest generation reaches `keep` first; record
    // numbers are visited falling.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const auto& [id, entry] = *it;
        Gathered gathered;
        gathered.head = entry.head;
        // Whole only when every one of the count chunks was found; Finish compares the chunk count
        // with count again.
        gathered.sound = entry.sound && static_cast<int>(entry.chunks.size()) == entry.head.count;
        gathered.chunks = static_cast<int>(entry.chunks.size());
        for (const auto& [k, chunk] : entry.chunks) {
            gathered.payload += chunk.second;
        }
        DiscFactsEntry decoded;
        // `keep` is asked only about entries that are whole and decode.
        const bool kept = Finish(gathered, decoded) && keep(decoded);
        for (const auto& [k, chunk] : entry.chunks) {
            if (kept) {
                // A kept entry's chunks are indexed under keys rebuilt from their heads; a dropped
                // entry's chunks are removed.
                StoreInsertEntry(store, kFactsIndex, chunk.first, MakeKey(id.first, id.second, k));
            } else {
                StoreRemoveRecord(store, chunk.first);
            }
            if (!Ok()) {
                StoreAbandon(store);
                return nullptr;
            }
        }
        // An entry counts as one drop, however many chunks it had.
        dropped += kept ? 0 : 1;
    }
    dropped += static_cast<int>(unsound.size());
    for (const auto& [id, chunks] : unsoundOf) {
        // Counted with the entry it seems to belong to when that one lacks a chunk.
        const auto seeming = found.find(id);
        // For example, take an entry with count 3 that has only chunks 0 and 2 sound: it is
        // already counted as dropped for not being whole, so its unsound chunk 1 adds nothing. An
        // unsound chunk whose entry was not found counts as one drop per (record, generation).
        const bool counted =
            seeming != found.end() &&
            static_cast<int>(seeming->second.chunks.size()) != seeming->second.head.count;
        dropped += counted ? 0 : 1;
        unsound.insert(unsound.end(), chunks.begin(), chunks.end());
    }
    // Unsound chunks are removed only after every sound entry has been indexed or removed.
    for (const int32_t n : unsound) {
        StoreRemoveRecord(store, n);
        if (!Ok()) {
            StoreAbandon(store);
            return nullptr;
        }
    }
    // The commit makes the rebuild durable; on any failure the store is abandoned and null is
    // returned, so no partly rebuilt store reaches the caller.
    StoreCommit(store);
    if (!Ok()) {
        StoreAbandon(store);
        return nullptr;
    }
    return store;
}
