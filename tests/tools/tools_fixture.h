#pragma once
// A private Windows directory with the tools a test writes into PLAVONA.INI, the player's menus as
// its resources have them, and every message box recorded.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ini_profile.h"
#include "platform/menu_commands.h"
#include "platform/menu_model.h"
#include "platform/menu_resources.h"
#include "platform/message_box.h"
#include "support/scoped_windows_directory.h"

// Texts in failure messages as people read them.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The "&More Tools" popup's items as (command, text), in menu order.
inline std::vector<std::pair<int, QString>> MoreTools(const MenuModel& menu) {
    std::vector<std::pair<int, QString>> found;
    std::vector<const MenuItem*> popups;
    for (const MenuItem& popup : menu.popups()) {
        popups.push_back(&popup);
    }
    while (!popups.empty()) {
        const MenuItem* popup = popups.back();
        popups.pop_back();
        if (popup->text == QLatin1String("&More Tools")) {
            for (const MenuItem& item : popup->items) {
                found.emplace_back(item.command, item.text);
            }
            return found;
        }
        for (const MenuItem& item : popup->items) {
            if (item.kind == MenuItem::Kind::Popup) {
                popups.push_back(&item);
            }
        }
    }
    return found;
}

class ToolsTest : public ::testing::Test {
  protected:
    // Slot k (1 to 5) as the file keeps it.
    static void WriteTool(int k, const std::string& name, const std::string& path) {
        const std::string n = std::to_string(k);
        WritePrivateProfileString("Plavona", "Tool" + n + "Name", name, "PLAVONA.INI");
        WritePrivateProfileString("Plavona", "Tool" + n + "Path", path, "PLAVONA.INI");
    }
    static std::string ReadKey(const std::string& key) {
        return GetPrivateProfileString("Plavona", key, "<missing>", "PLAVONA.INI");
    }

    ScopedWindowsDirectory windir;
    std::unique_ptr<MenuModel> menu = LoadMenuResource("CDPLAYER");
    MessageBoxScript boxes;
};
