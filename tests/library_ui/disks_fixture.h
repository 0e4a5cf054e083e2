#pragma once
// A library of the test's own discs, open for the test, and a player stand-in for the disks
// window: a middle area, the sort order and disc count it keeps, and what the window marked.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/record_texts.h"
#include "library_ui/disks_window.h"
#include "library_ui/disks_window_host.h"

class DisksHost : public DisksWindowHost {
  public:
    DisksHost() : area_(std::make_unique<QWidget>()) { area_->resize(470, 420); }

    QWidget* Area() override { return area_.get(); }
    void ReturnFocus() override {}
    int16_t SortOrder() const override { return sortOrder; }
    int32_t LibraryRecordCount() const override { return recordCount; }
    bool HasDisc() const override { return hasDisc; }
    void SetReloadPending() override { reloadPending = true; }
    void DiscDeleted() override {
        recountPending = true;
        --recordCount;
    }

    int16_t sortOrder = 2;
    int32_t recordCount = 0;
    bool hasDisc = false;
    bool reloadPending = false;
    bool recountPending = false;

  private:
    std::unique_ptr<QWidget> area_;
};

struct DiscSpec {
    std::string artist;
    std::string title;
    std::string category = "Rock";
    std::string purchaseNote = "Shop";
    double cost = 10.0;
    int songs = 3;
    int songSeconds = 200;  // each song's length
};

class LibraryDisksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(LibraryStartup());
        const LibraryOpenResult opened =
            LibraryOpenOrCreate(folder.filePath("PLAVONA").toStdString());
        ASSERT_EQ(opened.outcome, LibraryOpenOutcome::created);
    }
    void TearDown() override { LibraryShutdown(); }

    // Adds the disc (its times made unique by the order of adding); returns its record number.
    int32_t Add(const DiscSpec& spec) {
        DiscRecord record;
        record.artist = spec.artist;
        record.title = spec.title;
        record.category = spec.category;
        record.purchaseNote = spec.purchaseNote;
        record.cost = spec.cost;
        record.songCount = static_cast<uint8_t>(spec.songs);
        const int seed = static_cast<int>(added.size());
        int start = 150 + 11 * seed;
        for (int k = 0; k < spec.songs; ++k) {
            const int length = 75 * spec.songSeconds + (k == 0 ? seed % 75 : 0);
            record.songTable[k].times = TrackTimesOfFrames(start, length);
            record.songTable[k].songTitle = "Song " + std::to_string(k + 1);
            start += length;
        }
        TakeUtf8Texts(record);  // the DiscSpec's texts as typed, in any language
        const LibraryAddResult result = LibraryAddDisc(record, TrackTableOf(record));
        EXPECT_TRUE(result.stored) << spec.artist;
        added.push_back(result.recordNumber);
        host.recordCount = LibraryRecordCount();
        return result.recordNumber;
    }

    // Adds `count` discs of 12 songs at once (committed together), disc n (from 0) by artist
    // `artist(n)`, their times made different by n; for libraries of thousands of discs.
    template <class ArtistOf>
    void AddMany(int count, ArtistOf artist) {
        LibraryMessagesHeld quiet;
        LibraryCommitsHeld batch;
        for (int n = 0; n < count; ++n) {
            DiscRecord record;
            record.artist = artist(n);
            record.title = "Title";
            record.songCount = 12;
            int start = 150;
            for (int k = 0; k < 12; ++k) {
                const int length = 75 * (120 + k) + n % 75 + (k == 0 ? n / 75 % 4500 : 0);
                record.songTable[k].times = TrackTimesOfFrames(start, length);
                start += length;
            }
            ASSERT_TRUE(LibraryAddDisc(record, TrackTableOf(record)).stored) << n;
        }
        LibraryCommit();
        host.recordCount = LibraryRecordCount();
    }

    DiscRecord Read(int32_t recordNumber) {
        DiscRecord record;
        EXPECT_TRUE(LibraryReadDisc(recordNumber, record));
        return record;
    }

    // The window shown in its middle area, the area active and the window holding the focus.
    std::unique_ptr<DisksWindow> MakeFocused(int16_t rowsShown, CategoryFilterState filter = {}) {
        auto window = std::make_unique<DisksWindow>(host, filter, rowsShown);
        host.Area()->show();
        window->show();
        host.Area()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.Area()));
        window->setFocus(Qt::OtherFocusReason);
        return window;
    }

    QTemporaryDir folder;
    DisksHost host;
    std::vector<int32_t> added;
};
