// The Control and Tools items reach their commands through the menu bar the user sees.
#include <QAction>

#include "platform/menu_bar_view.h"
#include "player_fixture.h"

namespace {

using ControlMenu = PlayerScenario;

// Choose goes through the QAction that the visible menu bar holds, as choosing the item would. An
// ASSERT in a void helper returns only from Choose, so a missing or grayed item fails the test but
// the caller still runs.
void Choose(PlayerWindow& window, int command) {
    QAction* action = window.MenuBar()->Action(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
}

// A '&' in each Control item's text marks its access letter.
TEST_F(ControlMenu, EachItemHasAMnemonic) {
    Start("0:20.00");
    for (int command : {kPlayItem, kStopItem, kPauseItem, kResumeItem, kSkipPrevItem, kSkipNextItem,
                        kEjectItem, kTrackRepeatItem, kDiskRepeatItem}) {
        QAction* action = window().MenuBar()->Action(command);
        ASSERT_NE(action, nullptr) << command;
        EXPECT_TRUE(action->text().contains('&')) << command;
    }
}

TEST_F(ControlMenu, PlayPauseResumeAndStopRunFromTheMenu) {
    // Two tracks are loaded so that Next has a track 2 to move to.
    Start("0:20.00,0:20.00");
    Poll();
    Choose(window(), kPlayItem);
    EXPECT_TRUE(DrivePlaying());
    // The caption changes only after a poll reads the drive's state. Both captions end with a
    // space.
    Poll();
    EXPECT_EQ(Caption(), "Plavona Playing ");
    Choose(window(), kPauseItem);
    EXPECT_TRUE(state().paused);
    Choose(window(), kResumeItem);
    EXPECT_FALSE(state().paused);
    Poll();  // the drive's report of play re-arms the skips
    Choose(window(), kSkipNextItem);
    EXPECT_EQ(DriveTrack(), 2);
    Choose(window(), kStopItem);
    EXPECT_FALSE(DrivePlaying());
    Poll();
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
}

// After the first poll the disc is stopped, so Stop's action is disabled and Choose would refuse
// it.
TEST_F(ControlMenu, GrayedItemsCannotBeChosen) {
    Start("0:20.00");
    Poll();
    QAction* stop = window().MenuBar()->Action(kStopItem);
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());
}

}  // namespace
