/*
 * Fixture support for the library tests. Each test gets its own temporary folder, and SetUp
 * creates a new library there with messages routed to the recorder. TearDown clears planned store
 * faults, checks the library when the test asks for it, and shuts it down. Helpers reopen the
 * library, list an index, add a disc that must be stored, and build discs whose track times follow
 * from a seed.
 */
#include "library_fixture.h"

#include <unistd.h>
#include <atomic>

#include "library/library_check.h"
#include "library/library_store_calls.h"

TemporaryFolder::TemporaryFolder() {
    // The process id and this counter keep folders apart across forked processes and across tests
    // within one process.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("plavona-library-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears anything left under the same name by an earlier process with this id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void LibraryTest::SetUp() {
    libraryPath = (folder.path() / "PLAVONA").string();
    LibrarySetMessages(&messages);
    ASSERT_TRUE(LibraryStartup());
    const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
    // Must be a new library, which the fresh folder ensures.
    ASSERT_EQ(opened.outcome, LibraryOpenOutcome::created);
    ASSERT_TRUE(LibraryIsOpen());
}

void LibraryTest::TearDown() {
    // Faults are cleared first, so neither the check nor the shutdown runs into one the test
    // planned.
    ClearLibraryStoreFaults();
    if (expectSoundLibrary && LibraryIsOpen()) {
        const std::vector<std::string> faults = CheckOpenLibrary();
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
    LibraryShutdown();
    LibrarySetMessages(nullptr);
}

void LibraryTest::Reopen() {
    LibraryClose();
    ASSERT_FALSE(LibraryIsOpen());
    ASSERT_TRUE(LibraryOpen(libraryPath));
    ASSERT_TRUE(LibraryIsOpen());
}

std::vector<std::pair<std::string, int32_t>> LibraryTest::Entries(int index) {
    std::vector<std::pair<std::string, int32_t>> entries;
    EXPECT_TRUE(LibraryWalkIndex(index, [&entries](const std::string& key, int32_t n) {
        entries.emplace_back(key, n);
        return true;
    }));
    return entries;
}

int32_t LibraryTest::MustAdd(const DiscRecord& record) {
    const LibraryAddResult added = LibraryAddDisc(record, TrackTableOf(record));
    EXPECT_TRUE(added.stored) << record.artist;
    return added.recordNumber;
}

DiscRecord MakeDisc(const std::string& artist, const std::string& title, int songs, int seed) {
    DiscRecord record;
    record.artist = artist;
    record.title = title;
    record.category = "Pop";
    record.purchaseNote = "Shop";
    record.cost = 10.0 + seed % 900;  // a cost is shown in 6 characters: at most 999.99
    record.songCount = static_cast<uint8_t>(songs);
    // At 75 frames per second, 150 frames is 0:02:00; each unit of seed moves the start by 7
    // frames.
    int start = 150 + seed * 7;  // in frames
    for (int k = 0; k < songs; ++k) {
        // For seed 0, song 1 is 75 × 180 = 13500 frames (3:00:00) and song 2 is 75 × 193 + 1 =
        // 14476 frames (3:13:01).
        const int length = 75 * (180 + 13 * k + seed) + k;
        TrackTimes& t = record.songTable[k].times;
        t.startMin = static_cast<int16_t>(start / (75 * 60));
        t.startSec = static_cast<int16_t>(start / 75 % 60);
        t.startFrame = static_cast<int16_t>(start % 75);
        t.lengthMin = static_cast<int16_t>(length / (75 * 60));
        t.lengthSec = static_cast<int16_t>(length / 75 % 60);
        t.lengthFrame = static_cast<int16_t>(length % 75);
        record.songTable[k].songTitle = "Song " + std::to_string(k + 1);
        // Each song starts where the one before it ends.
        start += length;
    }
    return record;
}
