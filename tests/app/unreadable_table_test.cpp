// A disc whose track table cannot be read: the failure is told once, even though the timer keeps
// ticking while its message box is open.
#include <optional>

#include "device/fake_mci.h"
#include "player_fixture.h"

namespace {

class UnreadableTable : public PlayerScenario {
  protected:
    // A stopped three-track disc whose starts and lengths the drive refuses to give.
    void StartWithUnreadableTable() {
        Start("");
        mci_.emplace();
        mci_->Script(MCI_OPEN, {0, 1});
        mci_->ScriptStatus(MCI_STATUS_MEDIA_PRESENT, {0, 1});
        mci_->ScriptStatus(MCI_STATUS_MODE, {0, MCI_MODE_STOP});
        mci_->ScriptStatus(MCI_STATUS_NUMBER_OF_TRACKS, {0, 3});
        mci_->ScriptStatus(MCI_STATUS_POSITION, {MCIERR_HARDWARE, 0});
        mci_->ScriptStatus(MCI_STATUS_LENGTH, {MCIERR_HARDWARE, 0});
    }
    void TearDown() override {
        PlayerScenario::TearDown();
        mci_.reset();
    }

    std::optional<FakeMci> mci_;
};

TEST_F(UnreadableTable, PollsInsideTheErrorBoxDoNotReadAgainAndEachFailureIsToldOnce) {
    StartWithUnreadableTable();
    int ticksInside = 0;
    boxes_.answer = [&](const RecordedMessageBox&) {
        if (ticksInside == 0) {
            // The user takes a while to read the first box: three polls come and go.
            ticksInside = 3 * kTicksPerPoll;
            Ticks(ticksInside);
        }
        return IDOK;
    };
    Poll();

    EXPECT_EQ(window().DiscReadCount(), 1);
    int trackCountAsked = 0;
    for (const MciRequest& r : mci_->RequestsOf(MCI_STATUS)) {
        trackCountAsked += r.item == MCI_STATUS_NUMBER_OF_TRACKS ? 1 : 0;
    }
    EXPECT_EQ(trackCountAsked, 1);
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_NE(boxes_.shown[0].text.indexOf("Failure to get track information"), -1);
    EXPECT_NE(boxes_.shown[1].text.indexOf("Failure to get track length information"), -1);

    // Later polls neither read the table again nor tell the failure again.
    Poll();
    Poll();
    EXPECT_EQ(window().DiscReadCount(), 1);
    EXPECT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
}

}  // namespace
