// A track program as the player carries it out: timer 2 cuts each entry six seconds before its
// end, and leaving program mode puts the menu and the player back.
#include <vector>

#include "platform/menu_bar_view.h"
#include "platform/menu_model.h"
#include "player_fixture.h"

namespace {

// A program of (track, seconds) entries, numbered from 1 as the player counts them.
class ProgramOf : public LaterParts {
  public:
    explicit ProgramOf(std::vector<std::pair<int16_t, int>> entries)
        : entries_(std::move(entries)) {}
    int16_t ProgramTrack(int entry) const override {
        return entry >= 1 && entry <= ProgramCount() ? entries_[entry - 1].first : 0;
    }
    int ProgramSeconds(int entry) const override {
        return entry >= 1 && entry <= ProgramCount() ? entries_[entry - 1].second : 0;
    }
    int ProgramCount() const override { return static_cast<int>(entries_.size()); }
    int ProgramPosition() const override { return position_; }
    void SetProgramPosition(int position) override { position_ = position; }
    void ClearProgram() override {
        entries_.clear();
        position_ = 0;
    }

  private:
    std::vector<std::pair<int16_t, int>> entries_;
    int position_ = 0;
};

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
    Start("0:12.00,0:30.00,0:30.00",
          std::make_unique<ProgramOf>(std::vector<std::pair<int16_t, int>>{{3, 12}, {1, 12}}));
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
    Start("0:12.00,0:30.00",
          std::make_unique<ProgramOf>(std::vector<std::pair<int16_t, int>>{{2, 30}, {1, 12}}));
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
