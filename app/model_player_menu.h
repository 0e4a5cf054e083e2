#pragma once
// The player's menu items over the menu model that the window's menu bar shows.
#include "app/player_menu.h"

class MenuModel;

class ModelPlayerMenu : public PlayerMenu {
  public:
    explicit ModelPlayerMenu(MenuModel* model) : model_(model) {}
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
