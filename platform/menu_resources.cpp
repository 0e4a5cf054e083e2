/*
 * Builds the player's two menu trees from small helpers that turn UTF-8 literals into MenuItems.
 * Each LoadMenuResource call constructs a new MenuModel, so states changed in one copy never
 * appear in another. Both trees take their Window, Control, Tools and Help popups from the same
 * builder functions. They differ in the Disk popup, the first Window item, the state of two Tools
 * items, and the Library popup, which only the library menu has.
 */
#include "platform/menu_resources.h"

#include "platform/menu_commands.h"

namespace {

// Short names keep the tables below readable as lists of items; Checked fills the bool that
// follows the state.
constexpr auto Enabled = MenuItemState::Enabled;
constexpr auto Grayed = MenuItemState::Grayed;
constexpr auto Disabled = MenuItemState::Disabled;
constexpr bool Checked = true;

// Items are enabled and unchecked unless the table says otherwise.
MenuItem Cmd(int command, const char* text, MenuItemState state = Enabled, bool checked = false) {
    return MenuItem::Command(command, QString::fromUtf8(text), state, checked);
}

MenuItem Separator() {
    return MenuItem::Separator();
}

// The state given here belongs to the popup itself, which MenuModel reports through PopupState by
// bar position.
MenuItem Popup(const char* text, std::vector<MenuItem> items, MenuItemState state = Enabled) {
    return MenuItem::Popup(QString::fromUtf8(text), std::move(items), state);
}

// Both menus share these three popups item for item.
MenuItem WindowPopup(bool withLibrary) {
    std::vector<MenuItem> items;
    // With the library item first, Song List is the second Window entry in one menu and the first
    // in the other. Its command number is the same in both, which is why items are found by
    // command rather than by place.
    if (withLibrary) {
        items.push_back(Cmd(kDiskLibraryItem, "&Disk Libray"));
    }
    items.push_back(Cmd(kSongListItem, "&Song List"));
    items.push_back(Cmd(kLinesItem, "&Lines"));
    items.push_back(Cmd(kWaveItem, "&Wave"));
    items.push_back(Cmd(kStarItem, "Sta&r"));
    return Popup("&Window", std::move(items));
}

// All seven control items start grayed.
MenuItem ControlPopup() {
    return Popup("&Control", {
                                 Cmd(kPlayItem, "&Play", Grayed),
                                 Cmd(kStopItem, "&Stop", Grayed),
                                 Cmd(kPauseItem, "Pa&use", Grayed),
                                 Cmd(kResumeItem, "Resu&me", Grayed),
                                 Cmd(kSkipPrevItem, "Skip Pre&v", Grayed),
                                 Cmd(kSkipNextItem, "Skip Ne&xt", Grayed),
                                 Cmd(kEjectItem, "&Eject", Grayed),
                             });
}

// Without the library, the fast-forward window and track restart are refused without graying.
MenuItem ToolsPopup(MenuItemState seekAndRestart) {
    // The library menu passes Grayed and the other menu passes Disabled, so without the library
    // these two items look normal but still cannot be chosen. The items of the nested More Tools
    // popup are still found by command, because the model's search descends into submenus.
    return Popup("&Tools", {
                               Cmd(kFastForwardItem, "&Fast Fwd / Rewind...", seekAndRestart),
                               Cmd(kSegmentPlayItem, "&Segment Play...", Grayed),
                               Cmd(kProgramTracksItem, "&Program Tracks...", Grayed),
                               Cmd(kRestartTrackItem, "&Restart Current Track", seekAndRestart),
                               Cmd(kTrackRepeatItem, "&Track Repeat", Grayed),
                               Cmd(kDiskRepeatItem, "&Disk Repeat", Grayed),
                               Popup("&More Tools",
                                     {
                                         Cmd(kAddToolItem, "&Add a Tool..."),
                                         Cmd(kDeleteToolItem, "&Delete a Tool..."),
                                     }),
                           });
}

// The text after the tab in the Index item is the F1 shortcut that MenuBarView shows and installs.
// Separators keep command 0 but are never matched, because the lookup compares only Command items.
MenuItem HelpPopup() {
    return Popup("&Help", {
                              Cmd(kHelpIndexItem, "&Index\tF1"),
                              Separator(),
                              Cmd(kHelpMenusItem, "&Menus"),
                              Cmd(kHelpSongsWindowItem, "&Songs Window"),
                              Cmd(kHelpDisksWindowItem, "&Disks Window"),
                              Cmd(kHelpDialogsItem, "Dialo&gs"),
                              Cmd(kHelpToolsItem, "&Tools"),
                              Separator(),
                              Cmd(kHelpOnHelpItem, "&Help on Help"),
                              Separator(),
                              Cmd(kAboutItem, "&About..."),
                          });
}

// Bar positions here are Disk 0, Window 1, Control 2, Tools 3, Library 4 and Help 5. The Library
// popup starts grayed as a whole, and Sort By Artist starts checked.
std::unique_ptr<MenuModel> LibraryMenu() {
    return std::make_unique<MenuModel>(
        "CDPLAYER", std::vector<MenuItem>{
                        Popup("&Disk",
                              {
                                  Cmd(kSaveDiskInfoItem, "&Save Disk Info"),
                                  Cmd(kLookUpDiscOnlineItem, "Look &Up Disc Online"),
                                  Cmd(kSaveDiscAsFilesItem, "Save Disc as &Files..."),
                                  Cmd(kOpenDiscImageItem, "Open Disc &Image..."),
                                  Cmd(kLoadProgramItem, "&Load Program", Grayed),
                                  Cmd(kSaveProgramItem, "Sa&ve Program", Grayed),
                                  Popup("&Options",
                                        {
                                            Cmd(kCdPollingItem, "CD Polling", Enabled, Checked),
                                            Cmd(kCloseDatabaseItem, "CLOSE CD &Database"),
                                        }),
                                  Separator(),
                                  Cmd(kExitItem, "E&xit"),
                              }),
                        WindowPopup(true),
                        ControlPopup(),
                        ToolsPopup(Grayed),
                        Popup("&Library",
                              {
                                  Popup("&Sort By",
                                        {
                                            Cmd(kSortByArtistItem, "&Artist", Enabled, Checked),
                                            Cmd(kSortByTitleItem, "&Title"),
                                            Cmd(kSortByCategoryItem, "&Category"),
                                        }),
                                  Cmd(kFilterByCategoryItem, "&Filter by Category"),
                                  Cmd(kInformationItem, "&Information..."),
                                  Cmd(kPrintItem, "&Print..."),
                                  Cmd(kExportToTextItem, "E&xport to Text"),
                                  Cmd(kPlayFromFilesItem, "Play from Fi&les", Grayed),
                              },
                              Grayed),
                        HelpPopup(),
                    });
}

// Without the Library popup, Help sits at position 4 instead of 5, so code that addresses popups
// by position must know which menu is shown. The Options popup offers opening the database where
// the library menu offers closing it.
std::unique_ptr<MenuModel> NoLibraryMenu() {
    return std::make_unique<MenuModel>(
        "CDPLAYDB", std::vector<MenuItem>{
                        Popup("&Disk",
                              {
                                  Cmd(kSaveDiscAsFilesItem, "Save Disc as &Files..."),
                                  Cmd(kOpenDiscImageItem, "Open Disc &Image..."),
                                  Popup("&Options",
                                        {
                                            Cmd(kCdPollingItem, "CD Polling", Enabled, Checked),
                                            Cmd(kOpenDatabaseItem, "OPEN CD &Database"),
                                        }),
                                  Separator(),
                                  Cmd(kExitItem, "E&xit"),
                              }),
                        WindowPopup(false),
                        ControlPopup(),
                        ToolsPopup(Disabled),
                        HelpPopup(),
                    });
}

}  // namespace

// Names match exactly and case-sensitively; any other name, including an empty one, gives nullptr.
std::unique_ptr<MenuModel> LoadMenuResource(std::string_view name) {
    if (name == "CDPLAYER") {
        return LibraryMenu();
    }
    if (name == "CDPLAYDB") {
        return NoLibraryMenu();
    }
    return nullptr;
}
