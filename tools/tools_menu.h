#pragma once
// What the player asks of the Tools menu: the user's tools (commands 937 to 941) as items of the
// Tools popup of whichever menu is installed, and the two commands that add and delete them.
class MenuModel;

class ToolsMenu {
  public:
    virtual ~ToolsMenu() = default;

    // Puts the user's tools into `menu`'s Tools popup, in place of any it held, with "&Add a
    // Tool..." there while a slot is free (at start-up and into each menu installed).
    virtual void FillToolsMenu(MenuModel& menu) = 0;
    // "&Add a Tool..." (936) and "&Delete a Tool..." (942), changing `menu`.
    virtual void AddTool(MenuModel& menu) = 0;
    virtual void DeleteTool(MenuModel& menu) = 0;
    // Starts the tool of `command` (937 to 941).
    virtual void RunTool(int command) = 0;
};
