/*
 * Carries out MenuItems on the menu model: enabling and graying set an item's state, checking sets
 * its mark, and only the Grayed state counts as grayed.
 */
#include "app/model_menu_items.h"

#include "platform/menu_model.h"

void ModelMenuItems::EnableItem(int id) {
    model_->SetState(id, MenuItemState::Enabled);
}

void ModelMenuItems::GrayItem(int id) {
    model_->SetState(id, MenuItemState::Grayed);
}

void ModelMenuItems::CheckItem(int id, bool checked) {
    model_->SetChecked(id, checked);
}

bool ModelMenuItems::IsGrayed(int id) const {
    return model_->State(id) == MenuItemState::Grayed;
}

bool ModelMenuItems::IsChecked(int id) const {
    return model_->IsChecked(id);
}
