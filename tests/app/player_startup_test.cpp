// Start-up: placement, the library's place from the settings, the driver check, the library and
// the polling timer; the close query.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "app/window_placement.h"
#include "platform/core/ini_profile.h"
#include "player_fixture.h"
#include "support/scoped_windows_directory.h"

namespace {

// One screen size and the top-left corner the player is expected to take on it.
struct PlacementCase {
    int screenWidth, screenHeight;
    uint16_t x, y;
};

TEST(WindowPlacement, MovesUpAndLeftInStepsOfFiveOnSmallScreens) {
    // Screens of 800x600 and larger keep 80,100, and the 400x300 screen pushes the corner all the
    // way to 0,0.
    const PlacementCase cases[] = {
        {640, 480, 80, 75},    {800, 600, 80, 100},
        {1920, 1080, 80, 100}, {550, 500, 80, 100},  // exactly filling the screen is left alone
        {500, 450, 25, 45},    {400, 300, 0, 0},
    };
    for (const PlacementCase& c : cases) {
        const WindowPlacement placement = PlaceWindow(c.screenWidth, c.screenHeight);
        // Streaming the screen size into each failure names the case that failed.
        EXPECT_EQ(placement.x, c.x) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(placement.y, c.y) << c.screenWidth << "x" << c.screenHeight;
    }
}

// Each test gets its own scoped Windows directory and records the message boxes and help calls
// made.
class DriverCheck : public ::testing::Test {
  protected:
    ScopedWindowsDirectory windir_;
    MessageBoxScript boxes_;
    HelpScript help_;
};

TEST_F(DriverCheck, WarnsAndOpensHelpContext16UnlessSkippedByExactlyNCOrnc) {
    // Only "/NC" and "/nc" skip the check; mixed case and the longer "/NCX" still warn.
    const std::pair<QStringList, bool> cases[] = {
        {{}, true},      {{"/NC"}, false}, {{"/nc"}, false},
        {{"/Nc"}, true}, {{"/nC"}, true},  {{"/NCX"}, true},
    };
    for (const auto& [arguments, warned] : cases) {
        boxes_.shown.clear();
        help_.calls.clear();
        { PlayerWindow window(PlayerParts{}, arguments); }
        // ASSERT stops the loop at the first case whose box count is wrong, so later checks never
        // read a missing box.
        ASSERT_EQ(boxes_.shown.size(), warned ? 1u : 0u) << arguments.join(' ').toStdString();
        if (!warned) {
            continue;
        }
        const RecordedMessageBox& box = boxes_.shown.front();
        EXPECT_TRUE(box.text.startsWith("WARNING! No detection of CD Audio driver in MCI section"));
        EXPECT_TRUE(box.text.endsWith("Exit. Consult \"Help\" for more."));
        EXPECT_EQ(box.caption, "Plavona Message");
        EXPECT_EQ(box.style, unsigned{MB_OK | MB_ICONEXCLAMATION});
        // The warning has no owner window, and the help call that follows opens PLAVONA.HLP at
        // context 16.
        EXPECT_FALSE(box.hasOwner);
        ASSERT_FALSE(help_.calls.empty());
        EXPECT_EQ(help_.calls.front().file, "PLAVONA.HLP");
        EXPECT_EQ(help_.calls.front().command, unsigned{HELP_CONTEXT});
        EXPECT_EQ(help_.calls.front().data, 16u);
    }
}

TEST_F(DriverCheck, ARegisteredDriverGivesNoWarning) {
    // With a CDAudio entry in the MCI section of SYSTEM.INI, the check passes even without /NC.
    WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI");
    { PlayerWindow window(PlayerParts{}, {}); }
    EXPECT_TRUE(boxes_.shown.empty());
}

using PlayerSetUp = PlayerScenario;

TEST_F(PlayerSetUp, CreatesTheLibraryOnFirstStartAndDisablesTheButtons) {
    // On the first start the library is created empty as PLAVONA.DAT and PLAVONA.IXC in the
    // drive's Windows directory, and before any poll every button is off.
    Start("0:20.00");
    EXPECT_TRUE(state().libraryOpen);
    EXPECT_EQ(state().libraryRecordCount, 0);
    const std::filesystem::path windir = drive().windowsDirectory();
    EXPECT_TRUE(std::filesystem::exists(windir / "PLAVONA.DAT"));
    EXPECT_TRUE(std::filesystem::exists(windir / "PLAVONA.IXC"));
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        EXPECT_FALSE(ButtonOn(id)) << id;
    }
    EXPECT_TRUE(Grayed(kSongListItem));
    EXPECT_TRUE(Grayed(kRestartTrackItem));
    // The poll timer is created with a period of 25.
    EXPECT_EQ(timers_.PeriodOf(&window(), PlayerWindow::kPollTimer), 25);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST(SetUpTimer, ARefusedTimerEndsTheProgramWithTheStopBox) {
    VirtualDriveForTests drive("0:20.00");
    ManualTimers timers;
    MessageBoxScript boxes;
    // With timer creation refused, Setup returns nonzero after one task-modal stop box, and the
    // splash is gone as well.
    timers.failCreation = true;
    PlayerWindow window(PlayerParts{}, {"/NC"});
    EXPECT_NE(window.Setup(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "There are too many timers running on your system!");
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_ICONSTOP | MB_TASKMODAL});
    EXPECT_EQ(window.Splash(), nullptr);
}

using CloseQuery = PlayerScenario;

TEST_F(CloseQuery, UnchangedDiscInformationAsksNothing) {
    Start("0:20.00,0:20.00");
    Poll();
    // With nothing edited, CanClose allows closing without asking anything.
    EXPECT_TRUE(window().CanClose());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(CloseQuery, AChangedTitleAsksAndCancelKeepsThePlayerRunning) {
    StartWithFields("0:20.00,0:20.00");
    Poll();
    pane_->title = "Blue Train";
    // Cancel makes CanClose return false, so the player stays open and nothing is written to the
    // library.
    boxes_.answer = [](const RecordedMessageBox&) { return IDCANCEL; };
    EXPECT_FALSE(window().CanClose());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Save changed Artist and Title information?");
    EXPECT_EQ(boxes_.shown[0].caption, "Save CD Info");
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_YESNOCANCEL | MB_ICONQUESTION});
    EXPECT_TRUE(boxes_.shown[0].hasOwner);
    EXPECT_EQ(state().libraryRecordCount, 0);
}

TEST_F(CloseQuery, YesSavesTheDiscAndTheNextQueryAsksNothing) {
    StartWithFields("0:20.00,0:20.00");
    Poll();
    pane_->title = "Blue Train";
    // Changing a song title too makes the question mention Songs.
    songs_->titles[1] = "Moment's Notice";
    boxes_.answer = [](const RecordedMessageBox&) { return IDYES; };
    EXPECT_TRUE(window().CanClose());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Save changed Artist, Title and Songs information?");
    // Yes writes one record that holds the edited title and song.
    EXPECT_EQ(state().libraryRecordCount, 1);
    EXPECT_EQ(window().Record().title, "Blue Train");
    EXPECT_EQ(window().Record().songTable[1].songTitle, "Moment's Notice");
    // After the save nothing differs from the library, so the second query asks nothing and the
    // box count stays at 1.
    EXPECT_TRUE(window().CanClose());
    EXPECT_EQ(boxes_.shown.size(), 1u);
}

}  // namespace

namespace {

using Placement = PlayerScenario;

TEST_F(Placement, FollowsTheWindowWhenItMovesSoThePopUpsGoWithIt) {
    Start("0:20.00");
    window().show();
    window().move(150, 120);
    // The move event is delivered only through the event loop, and Placement follows it from
    // there.
    QCoreApplication::processEvents();
    EXPECT_EQ(window().Placement().x, window().pos().x());
    EXPECT_EQ(window().Placement().y, window().pos().y());
    EXPECT_EQ(window().pos(), QPoint(150, 120));
}

}  // namespace
