// The player's own Tools popup holds the user's tools from PLAVONA.INI from the start.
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

TEST(PlayerToolsMenu, TheSettingsFilesToolsAreInTheMenuAtStart) {
    ManualTimers timers;
    MessageBoxScript boxes;
    HelpScript help;
    VirtualDriveForTests drive;
    WritePrivateProfileString("Plavona", "Tool2Name", "EDITOR", "PLAVONA.INI");
    WritePrivateProfileString("Plavona", "Tool2Path", "/usr/bin/editor", "PLAVONA.INI");
    PlayerWindow window(PlayerParts{}, QStringList{"/NC"});
    ASSERT_EQ(window.Setup(), 0);
    const MenuModel* menu = dynamic_cast<const ModelPlayerMenu&>(window.Menu()).Model();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Text(938), "EDITOR");
    EXPECT_FALSE(menu->Contains(937));
    EXPECT_TRUE(menu->Contains(kAddToolItem));
}

}  // namespace
