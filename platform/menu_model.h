#pragma once
// A window's menu, addressed the way the player addresses it: items by command number (found in
// any popup, at any depth, the first one in menu order when a number appears twice) and the
// popups of the bar by position. Every change emits changed(), which a MenuBarView turns into
// the QMenuBar the user sees.
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "platform/menu_item.h"

class MenuModel : public QObject {
    Q_OBJECT

  public:
    MenuModel(QString name, std::vector<MenuItem> popups);

    const QString& name() const { return name_; }
    const std::vector<MenuItem>& popups() const { return popups_; }

    // Queries by command; an absent command gives nullptr, nullopt, false or an empty text.
    const MenuItem* Find(int command) const;
    bool Contains(int command) const { return Find(command) != nullptr; }
    std::optional<MenuItemState> State(int command) const;
    bool IsChecked(int command) const;
    QString Text(int command) const;

    // Changes by command. Each returns false, changing nothing, when no item has the command.
    bool SetState(int command, MenuItemState state);
    bool SetChecked(int command, bool checked);
    // Gives the item a new command number and text in the same place.
    bool Modify(int command, int newCommand, const QString& text);
    // Puts a new item in front of the item `beforeCommand`, in that item's popup.
    bool InsertBefore(int beforeCommand, int command, const QString& text,
                      MenuItemState state = MenuItemState::Enabled);
    bool Delete(int command);

    // The popups of the bar by position (0 is the leftmost).
    const MenuItem* Popup(int position) const;
    std::optional<MenuItemState> PopupState(int position) const;
    bool SetPopupState(int position, MenuItemState state);

  signals:
    void changed();

  private:
    MenuItem* FindMutable(int command);
    // The list holding the item `command` and the item's index in it.
    std::optional<std::pair<std::vector<MenuItem>*, size_t>> Locate(int command);

    QString name_;
    std::vector<MenuItem> popups_;
};
