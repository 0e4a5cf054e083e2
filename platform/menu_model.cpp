/*
 * Holds a menu tree and finds items by command number with a depth-first search over the popups,
 * so the first match in menu order wins. Every query and change by command goes through Locate,
 * which returns the list holding the item and its index, so insertion and deletion act on the list
 * the item lives in. SetState, SetChecked and SetPopupState emit changed() only when a value
 * differs; Modify, InsertBefore and Delete always emit it.
 */
#include "platform/menu_model.h"

#include <utility>

namespace {

using Location = std::pair<std::vector<MenuItem>*, size_t>;

// Each item is tested before later siblings, and a popup's entries are searched as soon as the
// popup is reached. So if command 5 sits in a submenu of the first popup and also in the second
// popup, the submenu's item wins. Popups and separators never match, because only Command items
// are compared.
std::optional<Location> LocateIn(std::vector<MenuItem>& items, int command) {
    for (size_t i = 0; i < items.size(); ++i) {
        MenuItem& item = items[i];
        if (item.kind == MenuItem::Kind::Command && item.command == command) {
            return Location{&items, i};
        }
        if (item.kind == MenuItem::Kind::Popup) {
            if (auto inner = LocateIn(item.items, command)) {
                return inner;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

MenuModel::MenuModel(QString name, std::vector<MenuItem> popups)
    : name_(std::move(name)), popups_(std::move(popups)) {}

std::optional<Location> MenuModel::Locate(int command) {
    return LocateIn(popups_, command);
}

MenuItem* MenuModel::FindMutable(int command) {
    const auto location = Locate(command);
    // The pointer points into a vector, so any insert or erase in that vector can leave it
    // dangling.
    return location ? &(*location->first)[location->second] : nullptr;
}

const MenuItem* MenuModel::Find(int command) const {
    // FindMutable changes nothing, so the const query reuses it instead of repeating the search.
    return const_cast<MenuModel*>(this)->FindMutable(command);
}

std::optional<MenuItemState> MenuModel::State(int command) const {
    const MenuItem* item = Find(command);
    return item ? std::optional(item->state) : std::nullopt;
}

bool MenuModel::IsChecked(int command) const {
    const MenuItem* item = Find(command);
    return item != nullptr && item->checked;
}

QString MenuModel::Text(int command) const {
    const MenuItem* item = Find(command);
    return item ? item->text : QString();
}

bool MenuModel::SetState(int command, MenuItemState state) {
    MenuItem* item = FindMutable(command);
    if (item == nullptr) {
        return false;
    }
    // Setting the state an item already has returns true but emits nothing.
    if (item->state != state) {
        item->state = state;
        emit changed();
    }
    return true;
}

bool MenuModel::SetChecked(int command, bool checked) {
    MenuItem* item = FindMutable(command);
    if (item == nullptr) {
        return false;
    }
    if (item->checked != checked) {
        item->checked = checked;
        emit changed();
    }
    return true;
}

bool MenuModel::Modify(int command, int newCommand, const QString& text) {
    MenuItem* item = FindMutable(command);
    if (item == nullptr) {
        return false;
    }
    // The item keeps its place, state and check mark, and changed() is emitted even when number
    // and text are unchanged.
    item->command = newCommand;
    item->text = text;
    emit changed();
    return true;
}

bool MenuModel::InsertBefore(int beforeCommand, int command, const QString& text,
                             MenuItemState state) {
    const auto location = Locate(beforeCommand);
    if (!location) {
        return false;
    }
    auto& [items, index] = *location;
    // The new item takes the found index and pushes the old one down: inserting before an item at
    // index 2 puts the new item at 2 and the old one at 3. Reusing a number found elsewhere makes
    // a duplicate, and Find then returns whichever comes first in menu order.
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(index),
                  MenuItem::Command(command, text, state));
    emit changed();
    return true;
}

bool MenuModel::Delete(int command) {
    const auto location = Locate(command);
    if (!location) {
        return false;
    }
    auto& [items, index] = *location;
    items->erase(items->begin() + static_cast<std::ptrdiff_t>(index));
    emit changed();
    return true;
}

const MenuItem* MenuModel::Popup(int position) const {
    // Negative positions are rejected before the cast to size_t.
    if (position < 0 || static_cast<size_t>(position) >= popups_.size()) {
        return nullptr;
    }
    return &popups_[static_cast<size_t>(position)];
}

std::optional<MenuItemState> MenuModel::PopupState(int position) const {
    const MenuItem* popup = Popup(position);
    return popup ? std::optional(popup->state) : std::nullopt;
}

bool MenuModel::SetPopupState(int position, MenuItemState state) {
    if (Popup(position) == nullptr) {
        return false;
    }
    // Popup() gives only a const pointer, so the popup is indexed again to change it.
    MenuItem& popup = popups_[static_cast<size_t>(position)];
    if (popup.state != state) {
        popup.state = state;
        emit changed();
    }
    return true;
}
