#include <functional>

#include "library_tool_fixture.h"
#include "store/library/library_store_calls.h"

namespace {

using LibraryToolCheck = LibraryTool;

// Records 1 and 2, then a damage done behind the library's back.
struct Damage {
    const char* name;
    std::function<void(RecordStore*, const DiscRecord& first, const DiscRecord& second)> apply;
    const char* reported;  // a part of the fault line that check must print
};

TEST_F(LibraryToolCheck, SoundLibraryPasses) {
    Fill({Disc("A", "One", "Pop", 3, 1), Disc("B", "Two", "Rock", 0, 2)});
    const ToolRun run = RunOnLibrary({"check"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "sound: 2 discs\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(LibraryToolCheck, FindsEachDamageOfTheIndexes) {
    const Damage damages[] = {
        {"sort entry missing",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             StoreRemoveEntry(store, 3, 1, MakeSortKey(first, 3));
         },
         "record 1: 0 entries in index 3 (title, artist); expected 1"},
        {"identity entry missing",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             StoreRemoveEntry(store, 1, 1, MakeDiscIdentity(TrackTableOf(first), 2, 2));
         },
         "record 1: 0 entries in index 1 (identity)"},
        {"entry of a removed record",
         [](RecordStore* store, const DiscRecord&, const DiscRecord&) {
             StoreRemoveRecord(store, 2);
         },
         "which is not a live record"},
        {"record changed without its keys",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             DiscRecord changed = first;
             changed.artist = "Renamed";
             StoreWriteRecord(store, 1, SerializeDiscRecord(changed));
         },
         "index 2 (artist, title): entry \"A"},
        {"identity that the songs do not give",
         [](RecordStore* store, const DiscRecord&, const DiscRecord&) {
             StoreInsertEntry(store, 1, 2, PadWithBlanks("2123", 25));
         },
         "record 2: 2 entries in index 1 (identity)"},
        {"second sort entry",
         [](RecordStore* store, const DiscRecord&, const DiscRecord& second) {
             StoreInsertEntry(store, 4, 1, MakeSortKey(second, 4));
         },
         "is not the key made from the record"},
    };
    for (const Damage& damage : damages) {
        std::filesystem::remove_all(root / "lib");
        std::filesystem::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        const DiscRecord first = Disc("A", "One", "Pop", 2, 1);
        const DiscRecord second = Disc("B", "Two", "Rock", 2, 2);
        Fill({first, second});
        WithOpenLibrary([&] {
            damage.apply(LibraryStore(), first, second);
            ASSERT_TRUE(LastStoreStatus().ok) << damage.name;
        });
        const ToolRun run = RunOnLibrary({"check"});
        EXPECT_EQ(run.exitCode, 1) << damage.name;
        EXPECT_NE(run.err.find(damage.reported), std::string::npos) << damage.name << ":\n"
                                                                    << run.err;
    }
}

TEST_F(LibraryToolCheck, FindsDamagedFiles) {
    const struct {
        const char* name;
        const char* file;
        std::size_t offset;
        std::string bytes;
    } damages[] = {
        {"left open", ".DAT", 20, std::string(1, '\x01')},
        {"bad page size", ".IXC", 0, std::string(4, '\x7F')},
        {"bad free list head", ".DAT", 0, std::string("\x05\x00\x00\x00\x03\x00\x00\x00", 8)},
    };
    for (const auto& damage : damages) {
        std::filesystem::remove_all(root / "lib");
        std::filesystem::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        Fill({Disc("A", "One", "Pop", 2, 1)});
        const std::string path = library + damage.file;
        std::string bytes = ReadFile(path);
        ASSERT_GE(bytes.size(), damage.offset + damage.bytes.size());
        bytes.replace(damage.offset, damage.bytes.size(), damage.bytes);
        WriteFile(path, bytes);
        const ToolRun run = RunOnLibrary({"check"});
        EXPECT_EQ(run.exitCode, 1) << damage.name;
        EXPECT_FALSE(run.err.empty()) << damage.name;
        EXPECT_EQ(run.out, "") << damage.name;
    }
}

}  // namespace
