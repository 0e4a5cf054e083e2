#pragma once
// The player's menu items over the menu model that the window's menu bar shows.
#include "app/menu_items.h"

class MenuModel;

class ModelMenuItems : public MenuItems {
  public:
    explicit ModelMenuItems(MenuModel* model) : model_(model) {}
    void SetModel(MenuModel* model) { model_ = model; }
    MenuModel* Model() const { return model_; }

    void EnableItem(int id) override;
    void GrayItem(int id) override;
    void CheckItem(int id, bool checked) override;
    bool IsGrayed(int id) const override;
    bool IsChecked(int id) const override;

  private:
    MenuModel* model_;
};
