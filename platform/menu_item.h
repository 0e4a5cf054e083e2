#pragma once
// One entry of a menu: a command item, a separator, or a popup holding further entries.
#include <QString>
#include <utility>
#include <vector>

// Enabled items can be chosen; grayed ones are drawn gray and cannot; disabled ones look normal
// but cannot be chosen either (the Windows MF_DISABLED state without MF_GRAYED).
enum class MenuItemState { Enabled, Grayed, Disabled };

struct MenuItem {
    enum class Kind { Command, Popup, Separator };

    Kind kind = Kind::Command;
    int command = 0;  // command items only
    QString text;     // '&' marks the mnemonic; text after '\t' is the shortcut shown at the right
    MenuItemState state = MenuItemState::Enabled;
    bool checked = false;
    std::vector<MenuItem> items;  // popups only

    static MenuItem Command(int command, QString text, MenuItemState state = MenuItemState::Enabled,
                            bool checked = false) {
        MenuItem item;
        item.command = command;
        item.text = std::move(text);
        item.state = state;
        item.checked = checked;
        return item;
    }
    static MenuItem Popup(QString text, std::vector<MenuItem> items,
                          MenuItemState state = MenuItemState::Enabled) {
        MenuItem item;
        item.kind = Kind::Popup;
        item.text = std::move(text);
        item.items = std::move(items);
        item.state = state;
        return item;
    }
    static MenuItem Separator() {
        MenuItem item;
        item.kind = Kind::Separator;
        return item;
    }
};
