/*
 * Helpers and a gtest fixture that run the built plavona-library program as a child process on a
 * library kept in a temporary folder of its own for each test. SetUp must run first: it picks
 * root, sets up the windows directory and points library at root/PLAVONA. A test fills the library
 * inside the process through Fill or WithOpenLibrary, which start the library code, act and shut
 * it down, and only then calls Run or RunOnLibrary. Those run the tool through the shell, with
 * standard output and error sent to files under root, and read them back into a ToolRun.
 */
#pragma once
// Runs the real plavona-library on libraries that the tests fill through the library code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_text.h"
#include "store/record_store.h"
#include "support/scoped_windows_directory.h"

namespace fs = std::filesystem;

struct ToolRun {
    // exitCode stays -1 when the tool did not exit normally, e.g. when a signal ended it.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline DiscRecord Disc(const std::string& artist, const std::string& title,
                       const std::string& category, int songs, int seed) {
    DiscRecord record;
    record.artist = artist;
    record.title = title;
    record.category = category;
    record.purchaseNote = "Shop, " + std::to_string(seed);
    // seed % 900 keeps the cost at most 908.99; seed 905 gives 14.99.
    record.cost = 9.99 + seed % 900;  // a cost is shown in 6 characters: at most 999.99
    record.songCount = static_cast<uint8_t>(songs);
    // Track starts and lengths depend on seed, so discs with different seeds get different track
    // tables: with seed 1, track 1 starts at frame 151 and is 75 * 201 = 15075 frames long, and
    // track 2 starts at 15226 and is 75 * 212 + 3 = 15903 frames long.
    int start = 150 + seed;
    for (int k = 0; k < songs; ++k) {
        const int length = 75 * (200 + 11 * k + seed) + 3 * k;
        record.songTable[k].times = TrackTimesOfFrames(start, length);
        record.songTable[k].songTitle = "Track, number " + std::to_string(k + 1);
        start += length;
    }
    return record;
}

class LibraryTool : public ::testing::Test {
  protected:
    std::optional<ScopedWindowsDirectory> windir_;
    void SetUp() override {
        // The process id plus a counter shared by all tests gives each test its own root, even
        // with test processes running side by side.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() / ("plavona-library-tool-" + std::to_string(getpid()) +
                                            "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(root);
        windir_.emplace(root / "windows");
        library = (root / "PLAVONA").string();
    }
    void TearDown() override {
        // windir_ is released before root, which holds its folder, is removed.
        windir_.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    ToolRun Run(const std::vector<std::string>& arguments) {
        std::string command = PLAVONA_LIBRARY_TOOL;
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";  // the tests' own arguments hold no quote
        }
        const fs::path out = root / "stdout", err = root / "stderr";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }
    ToolRun RunOnLibrary(std::vector<std::string> arguments) {
        // --library is put before the command so the command comes after it.
        arguments.insert(arguments.begin(), {"--library", library});
        return Run(arguments);
    }

    // Fills the library through the library code itself, then closes it.
    void Fill(const std::vector<DiscRecord>& discs) {
        WithOpenLibrary([&] {
            for (const DiscRecord& disc : discs) {
                ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
            }
        });
    }
    template <typename Action>
    void WithOpenLibrary(Action action) {
        // The action runs between startup and shutdown, so the tool later finds a closed library;
        // a failed ASSERT inside the action only returns from the action, so shutdown still runs.
        ASSERT_TRUE(LibraryStartup());
        const LibraryOpenOutcome outcome = LibraryOpenOrCreate(library).outcome;
        ASSERT_TRUE(outcome == LibraryOpenOutcome::opened ||
                    outcome == LibraryOpenOutcome::created);
        action();
        LibraryShutdown();
    }

    fs::path root;
    std::string library;
};

inline std::string TrimmedIdentity(const DiscRecord& disc) {
    return TrimBlanks(MakeDiscIdentity(TrackTableOf(disc), disc.songCount, 2));
}
