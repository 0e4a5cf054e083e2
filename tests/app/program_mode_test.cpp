// A track program as the player carries it out: timer 2 cuts each entry six seconds before its
// end, and leaving program mode puts the menu and the player back.
#include <vector>

#include "platform/menu_bar_view.h"
#include "platform/menu_model.h"
#include "player_fixture.h"

namespace {

class ProgramMode : public PlayerScenario {
  protected:
    // Puts the program in force as the programming dialog does: the menu shows "&Continuous
    // Play" with "Re&view Program..." before it, and timer 2 runs.
    void EnterProgramMode() {
        MenuModel* menu = window().MenuBar()->shown();
        ASSERT_TRUE(menu->Modify(kProgramTracksItem, kContinuousPlayItem, "&Continuous Play"));
        ASSERT_TRUE(
            menu->InsertBefore(kContinuousPlayItem, kReviewProgramItem, "Re&view Program..."));
        state().programMode = true;
        ASSERT_TRUE(SetTimer(&window(), PlayerWindow::kProgramTimer, 3000));
    }
    void ProgramTicks(int count) { timers_.Tick(&window(), PlayerWindow::kProgramTimer, count); }
    MenuModel& Menu() { return *window().MenuBar()->shown(); }
};

TEST_F(ProgramMode, EachEntryIsCutSixSecondsBeforeItsEndAndTheLastStopsThePlayer) {
    StartWithProgram("0:12.00,0:30.00,0:30.00", {{3, 12}, {1, 12}});
    Poll();
    EnterProgramMode();
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 3);
    Poll();

    ProgramTicks(2);  // 0 and 3 seconds in: 12 - 6 is not yet reached
    EXPECT_EQ(DriveTrack(), 3);
    ProgramTicks(1);  // 6 seconds in
    EXPECT_EQ(DriveTrack(), 1);
    EXPECT_EQ(state().programTicks, 0);

    ProgramTicks(3);  // the last entry ends
    EXPECT_FALSE(DrivePlaying());
    EXPECT_FALSE(state().programMode);
    EXPECT_EQ(state().currentTrack, 1);
    EXPECT_FALSE(TimerRunning(&window(), PlayerWindow::kProgramTimer));
}

TEST_F(ProgramMode, StopLeavesProgramModeAndPutsTheMenuBack) {
    StartWithProgram("0:12.00,0:30.00", {{2, 30}, {1, 12}});
    Poll();
    EnterProgramMode();
    window().RunCommand(kPlayButton);
    Poll();
    window().RunCommand(kStopButton);
    EXPECT_FALSE(state().programMode);
    EXPECT_TRUE(Menu().Contains(kProgramTracksItem));
    EXPECT_FALSE(Menu().Contains(kContinuousPlayItem));
    EXPECT_FALSE(Menu().Contains(kReviewProgramItem));
    EXPECT_EQ(Menu().Text(kProgramTracksItem), "&Program Tracks...");
    EXPECT_FALSE(Grayed(kProgramTracksItem));
    EXPECT_EQ(state().nextTrack, 1);
    EXPECT_FALSE(TimerRunning(&window(), PlayerWindow::kProgramTimer));
}

}  // namespace
