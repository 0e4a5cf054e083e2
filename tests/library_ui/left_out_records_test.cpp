// A record that fails the check every reader makes gives no entry to the pick lists and no row to
// a category-filtered disks window, and is named once, however the table of disc fields was read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "disks_fixture.h"
#include "library/disc_summaries.h"
#include "library/library_messages.h"
#include "library_ui/pick_list.h"
#include "platform/message_box.h"
#include "store/record_store.h"

namespace {

class MessagesKept : public LibraryMessages {
  public:
    void Show(const std::string& text, const std::string&, unsigned) override {
        shown.push_back(text);
    }
    std::vector<std::string> shown;
};

struct Damage {
    const char* name;
    std::function<void(DiscRecordBytes&)> apply;
    const char* fault;  // what the message names after the record's number
};

const Damage kDamages[] = {
    {"a purchase-note length of 31", [](DiscRecordBytes& b) { b[82] = 31; }, ""},
    {"a song of no length",
     [](DiscRecordBytes& b) {
         DiscRecord record = ParseDiscRecord(b);
         record.songTable[1].times = {};
         b = SerializeDiscRecord(record);
     },
     ""},
    {"a cost that does not fit",
     [](DiscRecordBytes& b) {
         DiscRecord record = ParseDiscRecord(b);
         record.cost = 12345678.0;
         b = SerializeDiscRecord(record);
     },
     "the cost does not fit"},
};

// How the table of disc fields came to know the damaged record.
enum class TableRead { FilePass, ThroughStore };

class LeftOutRecords : public LibraryDisksTest {
  protected:
    // A library of its own for each case: Jazz discs 1 and 2 (2 with its own note and cost), and
    // disc 2 damaged behind the library's back. A record is named once in a session: each way of
    // reading damages its own disc, 4 rather than 2 when read through the store.
    int32_t DamagedLibrary(const Damage& damage, TableRead read) {
        const int32_t damaged = read == TableRead::FilePass ? 2 : 4;
        LibraryClose();
        fresh_.push_back(std::make_unique<QTemporaryDir>());
        EXPECT_EQ(LibraryOpenOrCreate(fresh_.back()->filePath("PLAVONA").toStdString()).outcome,
                  LibraryOpenOutcome::created);
        added.clear();
        Add({"A", "One", "Jazz", "Shop", 10.0});
        const auto own = [damaged](int32_t n) {
            return n == damaged ? std::make_pair(std::string("Damaged Note"), 77.77)
                                : std::make_pair(std::string("Shop"), 10.0);
        };
        Add({"B", "Two", "Jazz", own(2).first, own(2).second});
        Add({"C", "Three", "Rock", "Shop", 10.0});
        Add({"D", "Four", "Jazz", own(4).first, own(4).second});
        DiscRecordBytes bytes{};
        StoreReadRecord(LibraryStore(), damaged, bytes);
        damage.apply(bytes);
        StoreWriteRecord(LibraryStore(), damaged, bytes);
        EXPECT_TRUE(LastStoreStatus().ok);
        EXPECT_TRUE(LibraryCommit());
        if (read == TableRead::FilePass) {
            LibraryPrepareDiscSummaries();
        }
        return damaged;
    }

    // Each damage in a library of its own.
    void ExpectPickListsLeaveItOut(TableRead read) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(damage.name);
            const int32_t damaged = DamagedLibrary(damage, read);
            MessagesKept messages;
            LibrarySetMessages(&messages);
            PickLists lists;
            BuildPickLists(lists);
            PickLists again;
            BuildPickLists(again);
            LibrarySetMessages(nullptr);
            EXPECT_EQ(lists.purchaseNoteList.Entries(),
                      (std::vector<std::string>{"(No Info)", "Shop"}));
            EXPECT_EQ(lists.costList.Entries(), (std::vector<std::string>{"(0.00)", "10.00"}));
            EXPECT_EQ(again.costList.Entries(), lists.costList.Entries());
            ASSERT_EQ(messages.shown.size(), 1u) << "named once";
            const std::string named = "record " + std::to_string(damaged) + ": " + damage.fault;
            EXPECT_NE(messages.shown[0].find(named), std::string::npos) << messages.shown[0];
            EXPECT_NE(messages.shown[0].find("plavona-library repair"), std::string::npos);
        }
    }

    std::vector<std::unique_ptr<QTemporaryDir>> fresh_;
};

TEST_F(LeftOutRecords, ThePickListsFromTheFilePassLeaveOutADamagedRecordAndNameItOnce) {
    ExpectPickListsLeaveItOut(TableRead::FilePass);
}

TEST_F(LeftOutRecords, ThePickListsReadThroughTheStoreLeaveOutADamagedRecordAndNameItOnce) {
    ExpectPickListsLeaveItOut(TableRead::ThroughStore);
}

TEST_F(LeftOutRecords, AFilteredDisksWindowLeavesOutADamagedRecordAndNamesItOnce) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const int32_t damaged = DamagedLibrary(damage, TableRead::FilePass);
        MessageBoxScript boxes;
        CategoryFilterState filter;
        filter.categoryFilterOn = true;
        filter.filteredCount = CountInCategory("Jazz");
        filter.filter = {1, "Jazz"};
        auto window = MakeFocused(8, filter);
        window->grab();
        QApplication::processEvents();
        window->grab();
        QApplication::processEvents();
        std::vector<int32_t> listed;
        for (int j = 1; j <= DisksWindow::kRowTableSize; ++j) {
            if (const int32_t n = window->RowTable()[j].recordNumber) {
                listed.push_back(n);
            }
        }
        EXPECT_EQ(listed, (std::vector<int32_t>{1, 4})) << "disc 2 left out";
        ASSERT_EQ(boxes.shown.size(), 1u) << "named once";
        EXPECT_TRUE(boxes.shown[0].text.contains(
            QString::fromStdString("record " + std::to_string(damaged) + ": " + damage.fault)))
            << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains("plavona-library repair"));
    }
}

}  // namespace
