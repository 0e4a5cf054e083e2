#pragma once
// The user's tools in the Tools popup: up to five programs as items 937 to 941 in front of
// "&Add a Tool..." (936), which leaves the menu while all five slots are in use. Adding and
// deleting write PLAVONA.INI at once; the dialogs and message boxes are owned by `owner`.
#include "tools/owner_window.h"
#include "tools/tool_slots.h"
#include "tools/tools_menu.h"

class UserTools : public ToolsMenu {
  public:
    // Loads the tools from PLAVONA.INI.
    explicit UserTools(OwnerWindow owner);

    void FillToolsMenu(MenuModel& menu) override;
    void AddTool(MenuModel& menu) override;
    void DeleteTool(MenuModel& menu) override;
    void RunTool(int command) override;

    const ToolSlots& Slots() const { return slots_; }

  private:
    OwnerWindow owner_;
    ToolSlots slots_;
};
