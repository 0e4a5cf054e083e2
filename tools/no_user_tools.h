#pragma once
// Until user tools can be added, the Tools popup holds only its own items.
#include "tools/tools_menu.h"

class NoUserTools : public ToolsMenu {
  public:
    void FillToolsMenu() override {}
};
