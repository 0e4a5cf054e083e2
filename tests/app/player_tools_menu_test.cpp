// The player's own Tools popup holds the user's tools from PLAVONA.INI from the start, and in
// whichever menu the library's opening and closing installs; the tool commands reach them.
#include <gtest/gtest.h>

#include "app/model_player_menu.h"
#include "app/player_window.h"
#include "platform/core/ini_profile.h"
#include "platform/menu_commands.h"
#include "platform/menu_model.h"
#include "platform/message_box.h"
#include "platform/win_help.h"
#include "platform/window_timers.h"
#include "support/virtual_drive_for_tests.h"

namespace {

// Counts the items carrying `command`, descending through popups: a popup counts only through its
// children, never for its own command.
int CountOf(const std::vector<MenuItem>& items, int command) {
    int count = 0;
    for (const MenuItem& item : items) {
        count += item.kind == MenuItem::Kind::Popup ? CountOf(item.items, command)
                                                    : int{item.command == command};
    }
    return count;
}

const MenuModel& MenuOf(const PlayerWindow& window) {
    // A dynamic_cast on a reference throws std::bad_cast when the menu is not a ModelPlayerMenu,
    // which fails the test instead of reading a wrong type.
    return *dynamic_cast<const ModelPlayerMenu&>(window.Menu()).Model();
}

TEST(PlayerToolsMenu, TheSettingsFilesToolsAreInTheMenuAtStart) {
    ManualTimers timers;
    MessageBoxScript boxes;
    HelpScript help;
    VirtualDriveForTests drive;
    // The settings are written before the window is constructed, so the tools must come from
    // PLAVONA.INI at start-up.
    WritePrivateProfileString("Plavona", "Tool2Name", "EDITOR", "PLAVONA.INI");
    WritePrivateProfileString("Plavona", "Tool2Path", "/usr/bin/editor", "PLAVONA.INI");
    PlayerWindow window(PlayerParts{}, QStringList{"/NC"});
    ASSERT_EQ(window.Setup(), 0);
    const MenuModel* menu = dynamic_cast<const ModelPlayerMenu&>(window.Menu()).Model();
    ASSERT_NE(menu, nullptr);
    // With only Tool2 written, item 938 carries its name and 937 is not in the menu at all.
    EXPECT_EQ(menu->Text(938), "EDITOR");
    EXPECT_FALSE(menu->Contains(937));
    EXPECT_TRUE(menu->Contains(kAddToolItem));
}

TEST(PlayerToolsMenu, EachMenuTheLibraryInstallsListsTheToolsOnce) {
    ManualTimers timers;
    MessageBoxScript boxes;
    HelpScript help;
    VirtualDriveForTests drive;
    WritePrivateProfileString("Plavona", "Tool1Name", "EDITOR", "PLAVONA.INI");
    WritePrivateProfileString("Plavona", "Tool1Path", "/usr/bin/editor", "PLAVONA.INI");
    PlayerWindow window(PlayerParts{}, QStringList{"/NC"});
    ASSERT_EQ(window.Setup(), 0);

    // Closing the library installs the CDPLAYDB menu, and the tool has to appear in it exactly
    // once.
    window.RunCommand(kCloseDatabaseItem);
    ASSERT_EQ(MenuOf(window).name(), "CDPLAYDB");
    EXPECT_EQ(CountOf(MenuOf(window).popups(), kFirstToolItem), 1);
    EXPECT_EQ(MenuOf(window).Text(kFirstToolItem), "EDITOR");

    // Reopening installs CDPLAYER, again with one tool entry and one Add Tool item, not a copy
    // left from the earlier menu.
    window.RunCommand(kOpenDatabaseItem);
    ASSERT_EQ(MenuOf(window).name(), "CDPLAYER");
    EXPECT_EQ(CountOf(MenuOf(window).popups(), kFirstToolItem), 1);
    EXPECT_EQ(CountOf(MenuOf(window).popups(), kAddToolItem), 1);
}

TEST(PlayerToolsMenu, DeleteWithNoToolsSaysSoThroughTheMenu) {
    ManualTimers timers;
    MessageBoxScript boxes;
    HelpScript help;
    VirtualDriveForTests drive;
    PlayerWindow window(PlayerParts{}, QStringList{"/NC"});
    ASSERT_EQ(window.Setup(), 0);
    // Boxes from Setup are cleared so that only the Delete command's box is counted.
    boxes.shown.clear();

    window.RunCommand(kDeleteToolItem);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The text is checked exactly as the player shows it.
    EXPECT_EQ(boxes.shown[0].text, "The are no user-defined tools");
}

}  // namespace
