#pragma once
// What the player asks of the Tools menu: the user's tools as items of the Tools popup.
class ToolsMenu {
  public:
    virtual ~ToolsMenu() = default;

    virtual void FillToolsMenu() = 0;
};
