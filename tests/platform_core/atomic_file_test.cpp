// A file replaced piece by piece: the pieces in order once every one is written, or the old file
// as it was (and no scratch file left) when the maker of the pieces gives up.
#include "platform/core/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_windows_directory.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path().filename());
    }
    return files;
}

TEST(ReplaceFileAtomicallyWith, WritesThePiecesInOrderOrLeavesTheOldFile) {
    ScopedWindowsDirectory folder;
    const fs::path file = folder.path() / "OUT.TXT";
    ASSERT_TRUE(ReplaceFileAtomically(file, "old"));
    // Small pieces and ones past the size gathered before each write, mixed.
    const std::string big(3 << 20, 'b');
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        expected += "piece " + std::to_string(i) + "\n";
        if (i % 400 == 0) {
            expected += big;
        }
    }
    struct Case {
        const char* what;
        bool giveUpAtTheEnd;
        std::string after;
    };
    for (const Case& c : {Case{"the maker gives up after writing", true, "old"},
                          Case{"every piece made", false, expected}}) {
        SCOPED_TRACE(c.what);
        const bool replaced = ReplaceFileAtomicallyWith(file, [&](const FilePieceWriter& write) {
            for (int i = 0; i < 1000; ++i) {
                if (!write("piece " + std::to_string(i) + "\n") || (i % 400 == 0 && !write(big))) {
                    return false;
                }
            }
            return !c.giveUpAtTheEnd;
        });
        EXPECT_EQ(replaced, !c.giveUpAtTheEnd);
        const FileContents contents = ReadWholeFile(file);
        ASSERT_EQ(contents.status, FileReadStatus::Read);
        EXPECT_TRUE(contents.bytes == c.after) << contents.bytes.size() << " bytes";
        EXPECT_EQ(FilesIn(folder.path()), std::vector<fs::path>{"OUT.TXT"});
    }
}

}  // namespace
