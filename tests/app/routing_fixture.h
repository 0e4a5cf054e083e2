/*
 * Test doubles for the windows that the player's menus hand commands to, each appending a short
 * text line to one shared Calls list, plus a fixture that wires them into a player.
 * CommandRouting::StartReady builds a PlayerWindows set from these doubles and real editable
 * fields, keeps raw pointers to the parts tests poke, and hands the set to Start. It then clears
 * the list, so each test sees only the lines its own commands add. Tests read state through the
 * kept pointers, and read the menu through the window's shown MenuModel.
 */
#pragma once
// The player with doubles for the windows its menus hand over to (the disks window, the user's
// tools, the export, the fast forward window), each recording what it was asked in one list, and
// the program's own displays.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_model.h"
#include "player_fixture.h"
#include "visuals/program_displays.h"

using Calls = std::vector<std::string>;

// Exists and Showing come straight from the public flags, so tests can set them by hand. Create
// resets showing to false, so a newly created window counts as showing only after Show. Only
// create, repaint, cancel edit, filter and information add a line to the list.
class RecordingDisks : public DiskList {
  public:
    explicit RecordingDisks(Calls& calls) : calls_(calls) {}
    bool Exists() const override { return exists; }
    bool Showing() const override { return exists && showing; }
    void Create(int16_t rowsShown) override {
        exists = true;
        showing = false;
        calls_.push_back("disks create " + std::to_string(rowsShown));
    }
    void Show() override { showing = true; }
    void Hide() override { showing = false; }
    void Close() override { exists = showing = false; }
    void Focus() override {}
    void Repaint() override { calls_.push_back("disks repaint"); }
    std::optional<EditedDisc> LastEdited() const override { return std::nullopt; }
    void CancelEditDialog() override { calls_.push_back("disks cancel edit"); }
    bool ChooseCategoryFilter() override {
        calls_.push_back("disks filter");
        // The player sees a changed filter only when a test sets filterChanged first; it is false
        // by default.
        return filterChanged;
    }
    void ShowLibraryInformation() override { calls_.push_back("disks information"); }
    // While the window does not exist this answers empty, even if currentRip holds text.
    std::string CurrentRip() override { return exists ? currentRip : std::string(); }

    bool exists = false;
    std::string currentRip;
    bool showing = false;
    bool filterChanged = false;

  private:
    Calls& calls_;
};

// Puts one tool into every menu it fills, in place of any it held, as the user's tools would be.
class RecordingTools : public ToolsMenu {
  public:
    explicit RecordingTools(Calls& calls) : calls_(calls) {}
    void FillToolsMenu(MenuModel& menu) override {
        menu.Delete(kFirstToolItem);
        menu.InsertBefore(kAddToolItem, kFirstToolItem, "MY TOOL");
        // The line carries the menu's name, e.g. "tools fill CDPLAYER", which StartReady expects
        // once at start.
        calls_.push_back("tools fill " + menu.name().toStdString());
    }
    void AddTool(MenuModel& menu) override {
        calls_.push_back("tools add " + menu.name().toStdString());
    }
    void DeleteTool(MenuModel& menu) override {
        calls_.push_back("tools delete " + menu.name().toStdString());
    }
    void RunTool(int command) override { calls_.push_back("tools run " + std::to_string(command)); }

  private:
    Calls& calls_;
};

class RecordingExport : public TextExport {
  public:
    explicit RecordingExport(Calls& calls) : calls_(calls) {}
    void ExportToText() override { calls_.push_back("export"); }

  private:
    Calls& calls_;
};

// Only opening and focusing add a line. The open line holds the track's start in seconds and the
// title, e.g. a track from 2 seconds titled "Opening" gives "seek open 2 Opening".
class RecordingFastForward : public FastForward {
  public:
    explicit RecordingFastForward(Calls& calls) : calls_(calls) {}
    bool IsOpen() const override { return open; }
    void OpenFastForward(const TrackTimes& track, const std::string& songTitle) override {
        open = true;
        calls_.push_back("seek open " + std::to_string(track.startSec) + " " + songTitle);
    }
    void FocusFastForward() override { calls_.push_back("seek focus"); }
    void ResetFastForward() override {}
    void FastForwardFollow(const DiscPosition& /*position*/) override {}
    bool FastForwardTrackMarked() const override { return false; }
    void SetSeekTrack() override {}
    void CloseFastForward() override { open = false; }

    bool open = false;

  private:
    Calls& calls_;
};

// CheckedWindowItems walks this array in order, so its result lists checked items in this order.
inline constexpr int kWindowItems[] = {kDiskLibraryItem, kSongListItem, kLinesItem, kWaveItem,
                                       kStarItem};

class CommandRouting : public PlayerScenario {
  protected:
    // Three tracks from 0:02 on, stopped, with the windows of this test watching.
    void StartReady(std::vector<std::pair<int16_t, int>> program = {}) {
        PlayerWindows windows;
        if (!program.empty()) {
            windows.program = std::make_unique<ScriptedProgram>(std::move(program));
        }
        auto pane = std::make_unique<EditableTitlePane>();
        auto songs = std::make_unique<EditableSongList>();
        auto disks = std::make_unique<RecordingDisks>(calls_);
        auto seek = std::make_unique<RecordingFastForward>(calls_);
        // The pointers are taken before the moves below, which leave the unique_ptrs empty; after
        // Start the player owns the objects.
        pane_ = pane.get();
        songs_ = songs.get();
        disks_ = disks.get();
        seek_ = seek.get();
        windows.titlePane = std::move(pane);
        windows.songList = std::move(songs);
        windows.disks = std::move(disks);
        windows.fastForward = std::move(seek);
        windows.tools = std::make_unique<RecordingTools>(calls_);
        windows.textExport = std::make_unique<RecordingExport>(calls_);
        auto displays = std::make_unique<ProgramDisplays>();
        displays_ = displays.get();
        windows.displays = std::move(displays);
        Start("0:20.00,0:35.00,0:12.40", std::move(windows));
        Poll();
        // These checks make sure the fresh player came up stopped, with the song list item checked
        // and the tools menu filled once, before the start-up calls are cleared.
        ASSERT_EQ(Caption(), "Plavona - Stopped ");
        ASSERT_TRUE(Checked(kSongListItem));
        ASSERT_EQ(calls_, (Calls{"tools fill CDPLAYER"}));
        calls_.clear();
    }
    // The disc in the drive saved to the library, then the disks window showing.
    void ShowDisksWindow() {
        pane_->artist = "Artist";
        songs_->titles[1] = "Second Song";
        // The artist is set because saving refuses a disc whose artist is blank; the record count
        // of 1 confirms the save.
        window().RunCommand(kSaveDiskInfoItem);
        ASSERT_EQ(LibraryRecordCount(), 1);
        window().RunCommand(kDiskLibraryItem);
        ASSERT_TRUE(disks_->Showing());
    }
    MenuModel& Menu() { return *window().MenuBar()->shown(); }
    // A popup counts as enabled only when its state is exactly Enabled.
    bool LibraryPopupEnabled() { return Menu().PopupState(4) == MenuItemState::Enabled; }
    std::vector<int> CheckedWindowItems() {
        std::vector<int> checked;
        for (int id : kWindowItems) {
            if (Menu().IsChecked(id)) {
                checked.push_back(id);
            }
        }
        return checked;
    }
    bool DisplayShown(DisplayKind kind) const { return displays_->DisplayExists(kind); }

    Calls calls_;
    RecordingDisks* disks_ = nullptr;
    RecordingFastForward* seek_ = nullptr;
    // Held as Displays but points at the ProgramDisplays made in StartReady.
    Displays* displays_ = nullptr;
};
