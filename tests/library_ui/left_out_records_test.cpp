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
    const char* fault;  // what the message names
};

const Damage kDamages[] = {
    {"a purchase-note length of 31", [](DiscRecordBytes& b) { b[82] = 31; }, "record 2: "},
    {"a song of no length",
     [](DiscRecordBytes& b) {
         DiscRecord record = ParseDiscRecord(b);
         record.songTable[1].times = {};
         b = SerializeDiscRecord(record);
     },
     "record 2: "},
    {"a cost that does not fit",
     [](DiscRecordBytes& b) {
         DiscRecord record = ParseDiscRecord(b);
         record.cost = 12345678.0;
         b = SerializeDiscRecord(record);
     },
     "record 2: the cost does not fit"},
};

// How the table of disc fields came to know the damaged record.
enum class TableRead { FilePass, ThroughStore };

class LeftOutRecords : public LibraryDisksTest {
  protected:
    // A library of its own for each case: Jazz discs 1 and 2 (2 with its own note and cost), and
    // disc 2 damaged behind the library's back.
    void DamagedLibrary(const Damage& damage, TableRead read) {
        LibraryClose();
        fresh_.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_EQ(LibraryOpenOrCreate(fresh_.back()->filePath("PLAVONA").toStdString()).outcome,
                  LibraryOpenOutcome::created);
        added.clear();
        Add({"A", "One", "Jazz", "Shop", 10.0});
        Add({"B", "Two", "Jazz", "Damaged Note", 77.77});
        Add({"C", "Three", "Rock", "Shop", 10.0});
        DiscRecordBytes bytes{};
        StoreReadRecord(LibraryStore(), 2, bytes);
        damage.apply(bytes);
        StoreWriteRecord(LibraryStore(), 2, bytes);
        ASSERT_TRUE(LastStoreStatus().ok);
        ASSERT_TRUE(LibraryCommit());
        if (read == TableRead::FilePass) {
            LibraryPrepareDiscSummaries();
        }
    }

    // Each damage in a library of its own; a record is named once in a session, so each way of
    // reading is a test of its own.
    void ExpectPickListsLeaveItOut(TableRead read) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(damage.name);
            DamagedLibrary(damage, read);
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
            EXPECT_NE(messages.shown[0].find(damage.fault), std::string::npos) << messages.shown[0];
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
        DamagedLibrary(damage, TableRead::FilePass);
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
        EXPECT_EQ(listed, std::vector<int32_t>{1});
        ASSERT_EQ(boxes.shown.size(), 1u) << "named once";
        EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(damage.fault)))
            << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains("plavona-library repair"));
    }
}

}  // namespace
