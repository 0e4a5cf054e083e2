#pragma once
// Shared pieces of the store tests: a started store subsystem in a private folder, the library's
// store shape, and a reader of the files of a closed store.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/data_header.h"
#include "store/index_header.h"
#include "store/index_page.h"
#include "store/record_store.h"

inline constexpr std::int32_t kLibraryRecordLength = 3361;
inline const std::vector<StoreIndexSpec> kLibraryIndexes = {{25, 0}, {60, 1}, {60, 1}, {75, 1}};

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A record of `length` bytes whose first four are 0 and the rest tell `seed`.
std::vector<std::uint8_t> MakeRecord(std::int32_t length, std::uint32_t seed);

// The files of a closed store, read directly.
class StoreFiles {
  public:
    explicit StoreFiles(const std::filesystem::path& base);
    DataHeader Data() const;
    IndexHeader Index(int k) const;
    // Page n of index k, expanded; fails the test when the page is damaged.
    IndexPage Page(int k, std::int32_t n) const;
    std::int64_t RowSize() const;
    std::int64_t RowOffset(int k) const;

    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> index;
};

// Every test starts with a started subsystem and a fresh folder, and ends with both gone.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The store name "<folder>/name".
    std::string Name(const std::string& name = "LIB") const;
    std::filesystem::path File(const std::string& fileName) const { return folder_ / fileName; }
    void CreateLibraryStore(const std::string& name = "LIB");
    // Creates a store with one index of key length `keyLength` and opens it.
    RecordStore* OpenSingleIndexStore(int keyLength, bool duplicates,
                                      const std::string& name = "ONE");
    void ExpectOk(const char* what) const;
    void ExpectError(std::int16_t code, const char* what) const;
    // Closes `store` (expecting success) and checks its files.
    void CloseAndCheck(RecordStore*& store, const std::string& name);

    std::filesystem::path folder_;
};

// A key of `width` characters that sorts as `n` does.
std::string NumberKey(int n, int width = 8);
