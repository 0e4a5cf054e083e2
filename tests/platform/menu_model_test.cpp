/*
 * Tests MenuModel, a tree of popups, commands and separators addressed by command id, loaded here
 * from the CDPLAYER resource. The fixture counts the model's changed signal. This shows that
 * setters return true whenever the command exists but emit only when the value really differs.
 * Calls on absent commands or positions return false and emit nothing. Lookups and edits search
 * nested popups. When an id is duplicated, they act on the first item in menu order.
 */
#include "platform/menu_model.h"

#include <gtest/gtest.h>

#include "platform/menu_resources.h"

namespace {

class LibraryMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        menu = LoadMenuResource("CDPLAYER");
        ASSERT_NE(menu, nullptr);
        // Connected after loading, so building the model is not counted as a change.
        QObject::connect(menu.get(), &MenuModel::changed, [this] { ++changes; });
    }
    // The commands of a popup's items, in order (0 for separators and popups).
    std::vector<int> CommandsOf(const MenuItem& popup) const {
        std::vector<int> commands;
        for (const auto& item : popup.items) {
            commands.push_back(item.kind == MenuItem::Kind::Command ? item.command : 0);
        }
        return commands;
    }
    std::unique_ptr<MenuModel> menu;
    int changes = 0;
};

TEST_F(LibraryMenu, FindsItemsInNestedPopupsByCommand) {
    EXPECT_EQ(menu->Text(915), "CD Polling");         // &Disk > &Options
    EXPECT_EQ(menu->Text(942), "&Delete a Tool...");  // &Tools > &More Tools
    EXPECT_EQ(menu->Text(920), "&Artist");            // &Library > &Sort By
    EXPECT_TRUE(menu->IsChecked(920));
    EXPECT_EQ(menu->State(906), MenuItemState::Grayed);
    // 927 is absent from this menu, so the queries give neutral answers: no state, unchecked, and
    // empty text.
    EXPECT_FALSE(menu->Contains(927));
    EXPECT_EQ(menu->State(927), std::nullopt);
    EXPECT_FALSE(menu->IsChecked(927));
    EXPECT_TRUE(menu->Text(927).isEmpty());
}

TEST_F(LibraryMenu, StateAndCheckChangesReportOnlyRealChanges) {
    EXPECT_TRUE(menu->SetState(906, MenuItemState::Enabled));
    // The same state again still returns true because 906 exists, but emits no signal; that is why
    // four true calls give a count of 3.
    EXPECT_TRUE(menu->SetState(906, MenuItemState::Enabled));
    EXPECT_TRUE(menu->SetChecked(902, true));
    EXPECT_TRUE(menu->SetChecked(915, false));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(menu->State(906), MenuItemState::Enabled);
    EXPECT_TRUE(menu->IsChecked(902));
    EXPECT_FALSE(menu->IsChecked(915));

    // Absent commands return false and leave the count unchanged.
    EXPECT_FALSE(menu->SetState(927, MenuItemState::Grayed));
    EXPECT_FALSE(menu->SetChecked(927, true));
    EXPECT_EQ(changes, 3);
}

// The program-mode swap: 930 becomes 931 "&Continuous Play" and a grayed 932 goes in front.
TEST_F(LibraryMenu, ModifyAndInsertKeepThePlaceInThePopup) {
    ASSERT_TRUE(menu->Modify(930, 931, "&Continuous Play"));
    ASSERT_TRUE(menu->InsertBefore(931, 932, "Re&view Program...", MenuItemState::Grayed));
    // 932 lands just before 931, in the place where 930 was; the trailing 0 is the &More Tools
    // popup.
    EXPECT_EQ(CommandsOf(*menu->Popup(3)),
              (std::vector<int>{917, 925, 932, 931, 919, 928, 929, 0}));
    EXPECT_EQ(menu->Text(931), "&Continuous Play");
    EXPECT_EQ(menu->State(932), MenuItemState::Grayed);
    EXPECT_FALSE(menu->Contains(930));

    ASSERT_TRUE(menu->Modify(931, 930, "&Program Tracks..."));
    ASSERT_TRUE(menu->Delete(932));
    EXPECT_EQ(CommandsOf(*menu->Popup(3)), (std::vector<int>{917, 925, 930, 919, 928, 929, 0}));
    // Undoing both steps restores the original order; four successful edits give four signals.
    EXPECT_EQ(changes, 4);
}

// User tools go in front of "&Add a Tool..." inside the nested "&More Tools" popup.
TEST_F(LibraryMenu, InsertAndDeleteReachNestedPopups) {
    // 936 lives in the nested &More Tools popup. Both new items go before it in call order, so 937
    // comes before 938.
    ASSERT_TRUE(menu->InsertBefore(936, 937, "EDITOR"));
    ASSERT_TRUE(menu->InsertBefore(936, 938, "RIPPER"));
    const MenuItem& moreTools = menu->Popup(3)->items.back();
    ASSERT_EQ(moreTools.text, "&More Tools");
    EXPECT_EQ(CommandsOf(moreTools), (std::vector<int>{937, 938, 936, 942}));
    // Delete followed by InsertBefore 942 puts 936 back in the same place.
    ASSERT_TRUE(menu->Delete(936));
    ASSERT_TRUE(menu->InsertBefore(942, 936, "&Add a Tool..."));
    EXPECT_EQ(CommandsOf(menu->Popup(3)->items.back()), (std::vector<int>{937, 938, 936, 942}));
}

TEST_F(LibraryMenu, ChangesToAbsentCommandsChangeNothing) {
    EXPECT_FALSE(menu->Modify(931, 930, "x"));
    EXPECT_FALSE(menu->InsertBefore(931, 932, "x"));
    EXPECT_FALSE(menu->Delete(932));
    EXPECT_EQ(changes, 0);
}

TEST_F(LibraryMenu, PopupsByPositionCanBeGrayedAndEnabled) {
    EXPECT_EQ(menu->Popup(4)->text, "&Library");
    EXPECT_EQ(menu->PopupState(4), MenuItemState::Grayed);
    EXPECT_TRUE(menu->SetPopupState(4, MenuItemState::Enabled));
    EXPECT_EQ(menu->PopupState(4), MenuItemState::Enabled);
    EXPECT_EQ(changes, 1);
    // Positions count top-level popups only, 0 to 5 here, so 6 and -1 give nothing.
    EXPECT_EQ(menu->Popup(6), nullptr);
    EXPECT_EQ(menu->Popup(-1), nullptr);
    EXPECT_FALSE(menu->SetPopupState(6, MenuItemState::Grayed));
    EXPECT_EQ(menu->PopupState(6), std::nullopt);
}

TEST(MenuModel, DuplicateCommandsAddressTheFirstInMenuOrder) {
    // Id 5 appears twice: once nested in &A's &Inner popup and once directly under &B.
    MenuModel menu(
        "T", {MenuItem::Popup("&A", {MenuItem::Popup("&Inner", {MenuItem::Command(5, "first")})}),
              MenuItem::Popup("&B", {MenuItem::Command(5, "second")})});
    // Delete removes the first 5 in depth-first menu order, the nested one, which leaves &B's item
    // as the only 5.
    ASSERT_TRUE(menu.Delete(5));
    EXPECT_EQ(menu.Text(5), "second");
    EXPECT_TRUE(menu.Popup(0)->items[0].items.empty());
}

}  // namespace
