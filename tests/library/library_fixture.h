#pragma once
// A fresh library in a temporary folder, open for the test, with every message recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/library_messages.h"

struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned style = 0;
};

class RecordingMessages : public LibraryMessages {
  public:
    void Show(const std::string& text, const std::string& caption, unsigned style) override {
        shown.push_back({text, caption, style});
    }
    bool Ask(const std::string& text, const std::string& caption, unsigned style) override {
        asked.push_back({text, caption, style});
        return answer;
    }
    std::vector<ShownMessage> shown;
    std::vector<ShownMessage> asked;
    bool answer = false;  // what every question is answered
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Closes and opens the library again, as a restart of the player would.
    void Reopen();
    // The (key, record number) pairs of an index in key order.
    std::vector<std::pair<std::string, int32_t>> Entries(int index);
    // Adds a disc that must be stored; returns its record number.
    int32_t MustAdd(const DiscRecord& record);

    TemporaryFolder folder;
    std::string libraryPath;
    // Every library a test leaves must pass the check, unless the test says that it is not meant
    // to (a change that failed half-way leaves old sort keys beside a new record).
    bool expectSoundLibrary = true;
    RecordingMessages messages;
};

// A disc of `songs` tracks whose times depend on `seed`, so that different seeds give different
// identities.
DiscRecord MakeDisc(const std::string& artist, const std::string& title, int songs, int seed = 0);
