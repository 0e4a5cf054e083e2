// Library > "Play from Fi&les" as a person uses it: a disc saved as files is marked in the disks
// window (for the eye and for a screen reader), and the item, chosen with the keyboard or the
// mouse, puts its rip in the virtual drive and plays it; per-track files without a sheet play as
// well; the item is grayed while the current disc has no rip.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "device/virtual/drive_state_file.h"
#include "library/library.h"
#include "library/library_disc_facts.h"
#include "library_ui/disk_row_text.h"
#include "library_ui/disks_window.h"
#include "platform/core/ini_profile.h"
#include "platform/core/windows_directory.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_commands.h"
#include "player_fixture.h"
#include "rip_scan/library_rip_locations.h"
#include "rip_scan/library_scan.h"
#include "rip_ui/save_disc_dialog.h"
#include "support/modal_driver.h"
#include "support/save_disc_answer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDiskPopup = 0;
constexpr int kWindowPopup = 1;
constexpr int kLibraryPopup = 4;

class PlayFromFiles : public PlayerScenario {
  public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "plavona-play-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        music_ = pattern;
    }
    void TearDown() override {
        PlayerScenario::TearDown();
        std::error_code ignored;
        fs::remove_all(music_, ignored);
    }

    // Opens popup `position` and presses Enter on `command`, as the keyboard does.
    void ChooseByKeyboard(int position, int command) {
        QMenu* menu = window().MenuBar()->PopupMenu(position);
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
        QAction* action = window().MenuBar()->Action(command);
        ASSERT_NE(action, nullptr);
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    // Opens popup `position` and clicks `command` in it.
    void ChooseByMouse(int position, int command) {
        QMenu* menu = window().MenuBar()->PopupMenu(position);
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
        QAction* action = window().MenuBar()->Action(command);
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    // The disc in the drive saved to the library, then saved as files into music_.
    void SaveDiscAndItsFiles() {
        // The rips of these tests never ask an AccurateRip database.
        WritePrivateProfileString("Rip", "AccurateRip", "", "PLAVONA.INI");
        pane_->artist = "A";
        pane_->title = "T";
        ChooseByKeyboard(kDiskPopup, kSaveDiskInfoItem);
        ASSERT_EQ(state().libraryRecordCount, 1);
        ChooseByKeyboard(kWindowPopup, kDiskLibraryItem);
        ASSERT_NE(Disks(), nullptr);
        EXPECT_EQ(Disks()->RowCells(1).at(0), "1");
        EXPECT_TRUE(Grayed(kPlayFromFilesItem));  // no rip yet

        ModalDriver driver(SaveDiscInto(music_, SaveDiscConfirm::ClickOk));
        ChooseByKeyboard(kDiskPopup, kSaveDiscAsFilesItem);
        ASSERT_TRUE(driver.acted());
        QTRY_VERIFY_WITH_TIMEOUT(window().RipUnderWay() == nullptr, 60000);
    }

    DisksWindow* Disks() { return window().findChild<DisksWindow*>(); }

    // Takes the disc out and plays the current row's rip with `choose`.
    void EjectAndPlayFromFiles(const std::function<void()>& choose) {
        window().RunCommand(kEjectItem);
        Poll();
        ASSERT_EQ(DriveStateFile(DefaultDriveStateFile()).Disc(), fs::path());
        ASSERT_FALSE(DrivePlaying());
        choose();
        Poll();
        Poll();
    }

    fs::path music_;
};

TEST_F(PlayFromFiles, ARipSavedAsFilesIsMarkedAndPlaysFromTheLibraryMenu) {
    StartWithFields("0:03.00,0:02.00,0:04.00");
    Poll();
    SaveDiscAndItsFiles();
    const fs::path sheet = music_ / "A" / "T" / "T.cue";
    ASSERT_TRUE(fs::exists(sheet));

    // The library's disc knows where its files went; its row says so.
    DiscFacts facts;
    ASSERT_TRUE(LibraryDiscFacts(1, facts));
    EXPECT_EQ(facts.ripSheet, sheet.string());
    EXPECT_EQ(facts.ripVerdict, "");  // the database was not asked
    EXPECT_EQ(Disks()->RowCells(1).at(0), std::string("1") + kRipMarkText);
    EXPECT_FALSE(Grayed(kPlayFromFilesItem));
    EXPECT_TRUE(window().MenuBar()->Action(kPlayFromFilesItem)->isEnabled());

    const struct {
        const char* how;
        void (PlayFromFiles::*choose)(int, int);
    } ways[] = {{"keyboard", &PlayFromFiles::ChooseByKeyboard},
                {"mouse", &PlayFromFiles::ChooseByMouse}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        EjectAndPlayFromFiles([&] { (this->*way.choose)(kLibraryPopup, kPlayFromFilesItem); });
        EXPECT_EQ(DriveStateFile(DefaultDriveStateFile()).Disc(), sheet);
        EXPECT_EQ(state().tracksOnDisc, 3);
        EXPECT_TRUE(DrivePlaying());
        EXPECT_TRUE(state().playing);
    }
}

// Per-track files whose sheet is gone: a scan keeps their folder as the disc's rip, and Play from
// Files puts a sheet over them in the drive.
TEST_F(PlayFromFiles, PerTrackFilesWithoutASheetPlayToo) {
    StartWithFields("0:03.00,0:02.00,0:04.00");
    Poll();
    SaveDiscAndItsFiles();
    const fs::path folder = music_ / "A" / "T";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".flac") {
            fs::remove(entry.path());
        }
    }
    LibraryRipLocations locations;
    const ScanReport scanned =
        ScanRipsIntoLibrary(FindRipPlaces({music_}).places, &locations, nullptr);
    ASSERT_EQ(scanned.known, 1) << (scanned.unread.empty() ? "" : scanned.unread[0].reason);
    DiscFacts facts;
    ASSERT_TRUE(LibraryDiscFacts(1, facts));
    ASSERT_EQ(facts.ripSheet, folder.string());

    EjectAndPlayFromFiles([&] { ChooseByKeyboard(kLibraryPopup, kPlayFromFilesItem); });
    const fs::path inTray = DriveStateFile(DefaultDriveStateFile()).Disc();
    EXPECT_EQ(inTray.parent_path(), WindowsDirectory());
    EXPECT_EQ(inTray.extension(), ".CUE");
    EXPECT_EQ(state().tracksOnDisc, 3);
    EXPECT_TRUE(DrivePlaying());
}

}  // namespace
