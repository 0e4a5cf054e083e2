/*
 * Helpers shared by the store tests. StoreTest gives each test a fresh folder under /tmp and a
 * started subsystem, and takes both away in reverse order. ReadWholeFile and WriteWholeFile copy
 * files as raw bytes, which lets tests take snapshots of files and put them back. StoreFiles
 * decodes a closed store's files: the index file is a run of rows, each holding one page of every
 * index back to back, so page n of index k starts at n times the row size plus the sizes of the
 * pages of the indexes before k.
 */
#include "store_test_support.h"

#include <fstream>
#include <iterator>
#include <random>

#include "store/little_endian.h"
#include "store/store_check.h"
#include "store/store_error_text.h"

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The trunc flag replaces the whole file, so a shorter snapshot leaves none of the old
    // contents behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> MakeRecord(std::int32_t length, std::uint32_t seed) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(length));
    std::mt19937 random(seed);
    // Bytes 0 to 3 stay zero and the rest come from a generator seeded with seed, so the same seed
    // always rebuilds the same record.
    for (std::size_t i = 4; i < record.size(); ++i) {
        record[i] = static_cast<std::uint8_t>(random());
    }
    return record;
}

StoreFiles::StoreFiles(const fs::path& base)
    : data(ReadWholeFile(fs::path(base.string() + ".DAT"))),
      index(ReadWholeFile(fs::path(base.string() + ".IXC"))) {}

DataHeader StoreFiles::Data() const {
    return DecodeDataHeader(data.data());
}

std::int64_t StoreFiles::RowOffset(int k) const {
    std::int64_t offset = 0;
    // This sums the page sizes of indexes 1 to k-1; in the library store k=3 gives 2114+4284=6398.
    for (int i = 1; i < k; ++i) {
        offset += DecodeIndexHeader(&index[static_cast<std::size_t>(offset)]).pageSize;
    }
    return offset;
}

std::int64_t StoreFiles::RowSize() const {
    // The offset just past the last index is the length of a full row, 15896 in the library store.
    return RowOffset(Data().indexCount + 1);
}

// Headers are read from row 0.
IndexHeader StoreFiles::Index(int k) const {
    return DecodeIndexHeader(&index[static_cast<std::size_t>(RowOffset(k))]);
}

IndexPage StoreFiles::Page(int k, std::int32_t n) const {
    const IndexHeader header = Index(k);
    std::int16_t error = 0;
    const int keyLength = KeyLengthForPageSize(header.pageSize, error);
    // In the library store, page 2 of index 2 starts at 2*15896+2114=33906.
    const std::size_t start = static_cast<std::size_t>(n * RowSize() + RowOffset(k));
    IndexPage page;
    EXPECT_LE(start + static_cast<std::size_t>(header.pageSize), index.size());
    // When the page would run past the end of the file, the expectation above fails and an empty
    // page is returned.
    if (start + static_cast<std::size_t>(header.pageSize) <= index.size()) {
        EXPECT_EQ(UnpackPage({&index[start], static_cast<std::size_t>(header.pageSize)}, keyLength,
                             header.slotsUsed, page),
                  PageFault::kNone);
    }
    return page;
}

void StoreTest::SetUp() {
    // mkdtemp fills in the X's in place and creates the folder, so each test gets a folder of its
    // own.
    char pattern[] = "/tmp/plavona-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    StoreStartup(0);
    ASSERT_TRUE(LastStoreStatus().ok) << LastStoreStatus().errorCode;
}

void StoreTest::TearDown() {
    StoreShutdown();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string StoreTest::Name(const std::string& name) const {
    return (folder_ / name).string();
}

void StoreTest::CreateLibraryStore(const std::string& name) {
    StoreCreate(Name(name), kLibraryRecordLength, 4, kLibraryIndexes);
    ExpectOk("creating the library store");
}

RecordStore* StoreTest::OpenSingleIndexStore(int keyLength, bool duplicates,
                                             const std::string& name) {
    const std::vector<StoreIndexSpec> spec = {
        {static_cast<std::uint8_t>(keyLength), static_cast<std::uint8_t>(duplicates ? 1 : 0)}};
    // A record length of 21 is the smallest the create tests accept.
    StoreCreate(Name(name), 21, 1, spec);
    ExpectOk("creating a one-index store");
    RecordStore* store = StoreOpen(Name(name));
    ExpectOk("opening a one-index store");
    return store;
}

void StoreTest::ExpectOk(const char* what) const {
    EXPECT_TRUE(LastStoreStatus().ok) << what << ": store error " << LastStoreStatus().errorCode
                                      << " (" << StoreErrorText(LastStoreStatus().errorCode) << ")";
}

void StoreTest::ExpectError(std::int16_t code, const char* what) const {
    EXPECT_FALSE(LastStoreStatus().ok) << what;
    EXPECT_EQ(LastStoreStatus().errorCode, code) << what;
}

// The store is taken by reference so StoreClose can null it, and that is checked below.
void StoreTest::CloseAndCheck(RecordStore*& store, const std::string& name) {
    StoreClose(store);
    ExpectOk("closing");
    EXPECT_EQ(store, nullptr);
    const std::vector<std::string> faults = CheckStoreFiles(Name(name));
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

// Zeros pad the number on the left so that string order matches number order; NumberKey(42) gives
// "00000042".
std::string NumberKey(int n, int width) {
    std::string digits = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}
