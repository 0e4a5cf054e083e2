// The displays as the player holds them: one at a time in its middle area, rebuilt in the place
// the player's state gives.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/window_timers.h"
#include "visuals/display_window.h"
#include "visuals/program_displays.h"

namespace {

// The steps build on one another: each call to ShowDisplay, RebuildDisplays or CloseDisplay starts
// from the state the previous step left.
TEST(ProgramDisplays, ShowsOneAtATimeAndRebuildsInTheNewPlace) {
    ManualTimers timers;
    QWidget middleArea;
    bool stoppedWithoutDevice = true;
    ProgramDisplays displays;
    // The callback gives the player's state whenever a display is placed; changing
    // stoppedWithoutDevice before RebuildDisplays moves the window from Place(true) to
    // Place(false).
    displays.SetMiddleArea(&middleArea, [&] { return stoppedWithoutDevice; });
    EXPECT_FALSE(displays.AnyDisplayExists());
    displays.RebuildDisplays();
    EXPECT_FALSE(displays.AnyDisplayExists()) << "rebuilding makes none that did not exist";

    displays.ShowDisplay(DisplayKind::wave);
    DisplayWindow* wave = displays.Window();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->objectName(), "WaveWindow");
    EXPECT_EQ(wave->parentWidget(), &middleArea);
    EXPECT_EQ(wave->geometry(), DisplayWindow::Place(true));
    EXPECT_TRUE(TimerRunning(wave, DisplayWindow::kTimer));
    displays.ShowDisplay(DisplayKind::wave);
    EXPECT_EQ(displays.Window(), wave) << "showing the one that exists changes nothing";

    // Showing the star replaces the wave, so only one DisplayWindow child stays in the middle
    // area.
    displays.ShowDisplay(DisplayKind::star);
    EXPECT_TRUE(displays.DisplayExists(DisplayKind::star));
    EXPECT_FALSE(displays.DisplayExists(DisplayKind::wave));
    EXPECT_EQ(middleArea.findChildren<DisplayWindow*>().size(), 1);

    stoppedWithoutDevice = false;
    // Rebuilding swaps the star for a new one in the new place, not a second window beside it.
    displays.RebuildDisplays();
    ASSERT_TRUE(displays.DisplayExists(DisplayKind::star));
    EXPECT_EQ(displays.Window()->geometry(), DisplayWindow::Place(false));
    EXPECT_EQ(middleArea.findChildren<DisplayWindow*>().size(), 1);

    displays.CloseDisplay(DisplayKind::lines);
    EXPECT_TRUE(displays.AnyDisplayExists()) << "closing another kind leaves the star";
    displays.CloseDisplay(DisplayKind::star);
    EXPECT_FALSE(displays.AnyDisplayExists());
    EXPECT_TRUE(middleArea.findChildren<DisplayWindow*>().isEmpty());
}

}  // namespace
