#pragma once
// The player's two menu resources: "CDPLAYER" (the library menu, installed while the disc
// library is open) and "CDPLAYDB" (installed while it is closed).
#include <memory>
#include <string_view>

#include "platform/menu_model.h"

// A fresh copy of the named menu in its initial states; nullptr for an unknown name.
std::unique_ptr<MenuModel> LoadMenuResource(std::string_view name);
