#include "platform/menu_resources.h"

namespace {

constexpr auto Enabled = MenuItemState::Enabled;
constexpr auto Grayed = MenuItemState::Grayed;
constexpr auto Disabled = MenuItemState::Disabled;
constexpr bool Checked = true;

MenuItem Cmd(int command, const char* text, MenuItemState state = Enabled, bool checked = false) {
    return MenuItem::Command(command, QString::fromUtf8(text), state, checked);
}

MenuItem Separator() {
    return MenuItem::Separator();
}

MenuItem Popup(const char* text, std::vector<MenuItem> items, MenuItemState state = Enabled) {
    return MenuItem::Popup(QString::fromUtf8(text), std::move(items), state);
}

// Both menus share these three popups item for item.
MenuItem WindowPopup(bool withLibrary) {
    std::vector<MenuItem> items;
    if (withLibrary) {
        items.push_back(Cmd(904, "&Disk Libray"));
    }
    items.push_back(Cmd(902, "&Song List"));
    items.push_back(Cmd(903, "&Lines"));
    items.push_back(Cmd(905, "&Wave"));
    items.push_back(Cmd(918, "Sta&r"));
    return Popup("&Window", std::move(items));
}

MenuItem ControlPopup() {
    return Popup("&Control", {
                                 Cmd(906, "&Play", Grayed),
                                 Cmd(907, "&Stop", Grayed),
                                 Cmd(908, "Pa&use", Grayed),
                                 Cmd(909, "Resu&me", Grayed),
                                 Cmd(910, "Skip Pre&v", Grayed),
                                 Cmd(911, "Skip Ne&xt", Grayed),
                                 Cmd(912, "&Eject", Grayed),
                             });
}

// Without the library, the fast-forward window and track restart are refused without graying.
MenuItem ToolsPopup(MenuItemState seekAndRestart) {
    return Popup("&Tools", {
                               Cmd(917, "&Fast Fwd / Rewind...", seekAndRestart),
                               Cmd(925, "&Segment Play...", Grayed),
                               Cmd(930, "&Program Tracks...", Grayed),
                               Cmd(919, "&Restart Current Track", seekAndRestart),
                               Cmd(928, "&Track Repeat", Grayed),
                               Cmd(929, "&Disk Repeat", Grayed),
                               Popup("&More Tools",
                                     {
                                         Cmd(936, "&Add a Tool..."),
                                         Cmd(942, "&Delete a Tool..."),
                                     }),
                           });
}

MenuItem HelpPopup() {
    return Popup("&Help", {
                              Cmd(913, "&Index\tF1"),
                              Separator(),
                              Cmd(943, "&Menus"),
                              Cmd(951, "&Songs Window"),
                              Cmd(950, "&Disks Window"),
                              Cmd(945, "Dialo&gs"),
                              Cmd(946, "&Tools"),
                              Separator(),
                              Cmd(949, "&Help on Help"),
                              Separator(),
                              Cmd(914, "&About..."),
                          });
}

std::unique_ptr<MenuModel> LibraryMenu() {
    return std::make_unique<MenuModel>(
        "CDPLAYER", std::vector<MenuItem>{
                        Popup("&Disk",
                              {
                                  Cmd(901, "&Save Disk Info"),
                                  Cmd(933, "&Load Program", Grayed),
                                  Cmd(934, "Sa&ve Program", Grayed),
                                  Popup("&Options",
                                        {
                                            Cmd(915, "CD Polling", Enabled, Checked),
                                            Cmd(926, "CLOSE CD &Database"),
                                        }),
                                  Separator(),
                                  Cmd(24340, "E&xit"),
                              }),
                        WindowPopup(true),
                        ControlPopup(),
                        ToolsPopup(Grayed),
                        Popup("&Library",
                              {
                                  Popup("&Sort By",
                                        {
                                            Cmd(920, "&Artist", Enabled, Checked),
                                            Cmd(921, "&Title"),
                                            Cmd(922, "&Category"),
                                        }),
                                  Cmd(935, "&Filter by Category"),
                                  Cmd(923, "&Information..."),
                                  Cmd(924, "&Print..."),
                                  Cmd(947, "E&xport to Text"),
                              },
                              Grayed),
                        HelpPopup(),
                    });
}

std::unique_ptr<MenuModel> NoLibraryMenu() {
    return std::make_unique<MenuModel>(
        "CDPLAYDB", std::vector<MenuItem>{
                        Popup("&Disk",
                              {
                                  Popup("&Options",
                                        {
                                            Cmd(915, "CD Polling", Enabled, Checked),
                                            Cmd(927, "OPEN CD &Database"),
                                        }),
                                  Separator(),
                                  Cmd(24340, "E&xit"),
                              }),
                        WindowPopup(false),
                        ControlPopup(),
                        ToolsPopup(Disabled),
                        HelpPopup(),
                    });
}

}  // namespace

std::unique_ptr<MenuModel> LoadMenuResource(std::string_view name) {
    if (name == "CDPLAYER") {
        return LibraryMenu();
    }
    if (name == "CDPLAYDB") {
        return NoLibraryMenu();
    }
    return nullptr;
}
