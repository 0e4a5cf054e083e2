#pragma once
// A fresh library in a temporary folder, open for the test, holding the discs a test adds.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <utility>

#include "library/library.h"

class ReportLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(LibraryStartup());
        const std::string path = folder_.filePath("PLAVONA").toStdString();
        ASSERT_EQ(LibraryOpenOrCreate(path).outcome, LibraryOpenOutcome::created);
    }
    void TearDown() override { LibraryShutdown(); }

    // A disc whose songs have the given titles and lengths (minutes, seconds); each disc of a
    // test has its own lengths, which make its identity.
    static DiscRecord Disc(
        const std::string& artist, const std::string& title, const std::string& category,
        const std::string& note, double cost,
        std::initializer_list<std::pair<std::string, std::pair<int, int>>> songs) {
        DiscRecord record;
        record.artist = artist;
        record.title = title;
        record.category = category;
        record.purchaseNote = note;
        record.cost = cost;
        int start = 2 * 60;
        for (const auto& [songTitle, length] : songs) {
            SongEntry& song = record.songTable[record.songCount++];
            song.songTitle = songTitle;
            song.times.startMin = static_cast<int16_t>(start / 60);
            song.times.startSec = static_cast<int16_t>(start % 60);
            song.times.lengthMin = static_cast<int16_t>(length.first);
            song.times.lengthSec = static_cast<int16_t>(length.second);
            start += length.first * 60 + length.second;
        }
        return record;
    }

    static void Add(const DiscRecord& record) {
        ASSERT_TRUE(LibraryAddDisc(record, TrackTableOf(record)).stored) << record.artist;
    }

  private:
    QTemporaryDir folder_;
};
