// Opens arbitrary files as a store and walks and changes it. Two kinds of input:
//  - byte 0 odd: the rest is cut into a data file, an index file and (byte 0 & 2) a journal,
//    sealed for that data file when byte 0 & 4;
//  - byte 0 even: a sound store of two indexes is damaged by patches (byte 1: their count;
//    each 5 bytes: file bit and 23-bit offset, then the new byte), and the rest is a script of
//    store operations run on it.
// Any failure must come back as a store code; crashes, hangs and sanitizer reports are bugs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/journal_format.h"
#include "store/record_store.h"
#include "store/store_check.h"

namespace {
namespace fs = std::filesystem;

// Every record is 24 bytes; MakeSoundStore sets only byte 5, and Run inserts whatever its shared
// buffer last held.
constexpr std::int32_t kRecordLength = 24;
// Index 1 takes 8-character keys and index 2 four-character ones, the widths KeyOf pads to in
// MakeSoundStore and Run.
const std::vector<StoreIndexSpec> kIndexes = {{8, 0}, {4, 1}};

fs::path folder;
// The sound store's files, read once after MakeSoundStore; each even input patches copies of them,
// so no input's changes reach the next one.
std::vector<std::uint8_t> soundData;
std::vector<std::uint8_t> soundIndex;

std::string Name() {
    return (folder / "FUZZ").string();
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// The decimal number, padded with spaces or cut to `width`: KeyOf(5, 4) is "5   ", and
// KeyOf(123456, 4) is "1234".
std::string KeyOf(std::uint32_t n, std::size_t width) {
    std::string key = std::to_string(n);
    key.resize(width, ' ');
    return key;
}

// Index 1 gets 150 distinct keys (7 to 1050), and index 2 only 13 (i % 13), each held by 11 or 12
// records, so runs of equal keys are there to damage. The status is looked at only after closing,
// and any failure aborts.
void MakeSoundStore() {
    StoreCreate(Name(), kRecordLength, 2, kIndexes);
    RecordStore* store = StoreOpen(Name());
    std::vector<std::uint8_t> record(kRecordLength, 0);
    for (std::uint32_t i = 1; i <= 150; ++i) {
        record[5] = static_cast<std::uint8_t>(i);
        const std::int32_t n = StoreInsertRecord(store, record);
        StoreInsertEntry(store, 1, n, KeyOf(i * 7, 8));
        StoreInsertEntry(store, 2, n, KeyOf(i % 13, 4));
    }
    StoreClose(store);
    if (!LastStoreStatus().ok) {
        std::abort();
    }
    soundData = ReadFile(folder / "FUZZ.DAT");
    soundIndex = ReadFile(folder / "FUZZ.IXC");
}

// Hands out the input's bytes in order; past the end it gives 0, so a cut-off operation runs with
// zero arguments. Word yields 0 to 65535.
class Script {
  public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t Word() { return Byte() | (static_cast<std::uint32_t>(Byte()) << 8); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// At most `steps` entries from the rewound start, ending at the first status that is not ok, so a
// damaged index that loops cannot hang the fuzzer.
void Walk(RecordStore*& store, int index, int steps) {
    std::string key;
    std::int32_t record = 0;
    StoreRewindIndex(store, index);
    for (int i = 0; i < steps; ++i) {
        StoreNextEntry(store, index, key, record);
        if (!LastStoreStatus().ok) {
            return;
        }
    }
}

// Each operation is one byte: its top bit picks the index and its value mod 9 the operation. For
// 0x89 (137): index 2, 4-character keys, 137 % 9 = 2, a locate. At most 64 operations, and none
// once `store` has become null.
void Run(RecordStore*& store, Script& script) {
    // Shared across operations: a read (case 6) fills it, and a later insert (case 0) stores what
    // was read, zeros until then.
    std::vector<std::uint8_t> record(kRecordLength, 0);
    for (int op = 0; op < 64 && !script.Done() && store != nullptr; ++op) {
        const std::uint8_t kind = script.Byte();
        const int index = 1 + (kind >> 7);
        const std::size_t width = index == 1 ? 8 : 4;
        switch (kind % 9) {
            case 0: {
                // The new entry names the new record only when its insert succeeded.
                const std::int32_t n = StoreInsertRecord(store, record);
                if (LastStoreStatus().ok) {
                    StoreInsertEntry(store, index, n, KeyOf(script.Word(), width));
                }
                break;
            }
            case 1:
                // Record number and key both come from the script, so the entry to remove may not
                // exist.
                StoreRemoveEntry(store, index, static_cast<std::int32_t>(script.Word()),
                                 KeyOf(script.Word(), width));
                break;
            case 2:
                StoreLocateEntry(store, index, KeyOf(script.Word(), width));
                break;
            case 3:
                Walk(store, index, 400);
                break;
            case 4: {
                std::string key = KeyOf(script.Word(), width);
                std::int32_t r = static_cast<std::int32_t>(script.Word());
                // Steps on from a key and record the script makes up rather than from a position a
                // walk reached.
                StoreNextEntry(store, index, key, r);
                break;
            }
            case 5:
                StoreRemoveRecord(store, static_cast<std::int32_t>(script.Word()));
                break;
            case 6:
                StoreReadRecord(store, static_cast<std::int32_t>(script.Word()), record);
                break;
            case 7:
                // Rare: a commit waits for the disk.
                if ((kind & 0x70) == 0x70) {
                    StoreCommit(store);
                }
                break;
            case 8:
                // An entry for any record number, whether or not that record exists.
                StoreInsertEntry(store, index, static_cast<std::int32_t>(script.Word()),
                                 KeyOf(script.Word(), width));
                break;
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/plavona-store-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    // Unlike the library fuzzer, the folder is always under /tmp.
    StoreStartup(0);
    MakeSoundStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Removes the journal the previous input may have left.
    fs::remove(folder / "FUZZ.DIA");
    fs::remove(folder / "FUZZ.DIA.BAD");  // a refused journal would refuse every later input
    Script script(data + 2, size - 2);
    if (data[0] & 1) {
        // With a journal, each part takes a third: byte 0 = 3 and size 31 give rest 30, data bytes
        // 1–10, index 11–20 and journal 21–30. Without one, halves, and an odd last byte goes to
        // neither file.
        const std::size_t rest = size - 1;
        const std::size_t third = (data[0] & 2) ? rest / 3 : rest / 2;
        WriteFile(folder / "FUZZ.DAT", data + 1, third);
        WriteFile(folder / "FUZZ.IXC", data + 1 + third, third);
        if (data[0] & 2) {
            // Sealed for the data file half the time, so that replay itself is reached.
            std::vector<std::uint8_t> journal(data + 1 + 2 * third, data + size);
            struct stat status {};
            // Sealed with the size and inode the data file has just been written with.
            if ((data[0] & 4) && ::stat((folder / "FUZZ.DAT").c_str(), &status) == 0) {
                SealJournal(journal, status.st_size, static_cast<std::uint64_t>(status.st_ino));
            }
            WriteFile(folder / "FUZZ.DIA", journal.data(), journal.size());
        }
        // The script reads the same bytes as the index file and whatever follows it.
        script = Script(data + 1 + third, rest - third);
    } else {
        std::vector<std::uint8_t> dataFile = soundData;
        std::vector<std::uint8_t> indexFile = soundIndex;
        // Byte 1 is the count; each patch then takes four bytes: three of offset and one new
        // value.
        Script patches(data + 1, size - 1);
        const int count = patches.Byte();
        for (int i = 0; i < count && !patches.Done(); ++i) {
            const std::uint32_t where = patches.Byte() | (patches.Byte() << 8) |
                                        (static_cast<std::uint32_t>(patches.Byte()) << 16);
            const std::uint8_t value = patches.Byte();
            // The low bit picks the file and the rest, modulo its size, the byte: where = 0x000203
            // patches the index file at 257 % size.
            std::vector<std::uint8_t>& file = (where & 1) ? indexFile : dataFile;
            if (!file.empty()) {
                file[(where >> 1) % file.size()] = value;
            }
        }
        WriteFile(folder / "FUZZ.DAT", dataFile.data(), dataFile.size());
        WriteFile(folder / "FUZZ.IXC", indexFile.data(), indexFile.size());
        // The script starts after the declared patches even when the input ended inside them; it
        // is empty when nothing is left.
        const std::size_t used = 2 + 4 * static_cast<std::size_t>(count);
        script = used < size ? Script(data + used, size - used) : Script(data, 0);
    }
    (void)CheckStoreFiles(Name());
    // Damage may be refused at open, which is only a store code, not a bug.
    RecordStore* store = StoreOpen(Name());
    if (store == nullptr) {
        return 0;
    }
    Run(store, script);
    (void)CheckOpenStore(store);
    StoreClose(store);
    if (store != nullptr) {
        // Closing writes back; on a working disk it cannot fail for damaged contents.
        std::abort();
    }
    return 0;
}
