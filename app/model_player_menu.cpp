/*
 * Carries out PlayerMenu on the menu model: Enable and Gray set an item's state, CheckItem its
 * mark, and an item counts as grayed only in the Grayed state.
 */
#include "app/model_player_menu.h"

#include "platform/menu_model.h"

void ModelPlayerMenu::EnableItem(int id) {
    model_->SetState(id, MenuItemState::Enabled);
}

void ModelPlayerMenu::GrayItem(int id) {
    model_->SetState(id, MenuItemState::Grayed);
}

void ModelPlayerMenu::CheckItem(int id, bool checked) {
    model_->SetChecked(id, checked);
}

bool ModelPlayerMenu::IsGrayed(int id) const {
    return model_->State(id) == MenuItemState::Grayed;
}

bool ModelPlayerMenu::IsChecked(int id) const {
    return model_->IsChecked(id);
}
