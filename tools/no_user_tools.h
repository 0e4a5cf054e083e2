#pragma once
// Until user tools can be added, the Tools popup holds only its own items and its tool commands
// do nothing.
#include "tools/tools_menu.h"

class NoUserTools : public ToolsMenu {
  public:
    void FillToolsMenu(MenuModel& /*menu*/) override {}
    void AddTool(MenuModel& /*menu*/) override {}
    void DeleteTool(MenuModel& /*menu*/) override {}
    void RunTool(int /*command*/) override {}
};
