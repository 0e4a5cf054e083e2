#pragma once
// The items of the player's current menu, by command number, as the timer and the commands
// enable, gray and check them.
#include "platform/menu_commands.h"

class PlayerMenu {
  public:
    virtual ~PlayerMenu() = default;
    virtual void EnableItem(int id) = 0;
    virtual void GrayItem(int id) = 0;
    virtual void CheckItem(int id, bool checked) = 0;
    virtual bool IsGrayed(int id) const = 0;
    virtual bool IsChecked(int id) const = 0;
};
