// The panel's painted figures as a screen reader reads them: each named by its caption with the
// digits it shows as its text, and a new track announced.
#include <QAccessible>

#include "app/player_panel.h"
#include "platform/accessible_events.h"
#include "player_fixture.h"

namespace {

// One text-update event caught during a test: the name of the figure that changed, the text it
// lost and the text it gained.
struct TextChange {
    QString figure, removed, inserted;
};
// A plain pointer, because RecordChange is handed over as a bare function and cannot capture the
// fixture; it stays null outside a test, so stray events are dropped.
std::vector<TextChange>* changes = nullptr;

void RecordChange(QAccessibleEvent* event) {
    if (changes != nullptr && event->type() == QAccessible::TextUpdated) {
        // The cast is sound only because the type was checked just before it.
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        changes->push_back({event->accessibleInterface()->text(QAccessible::Name),
                            update->textRemoved(), update->textInserted()});
    }
}

class PanelFigures : public PlayerScenario {
  protected:
    void SetUp() override {
        changes = &updates;
        // The watcher that was installed before is kept so that TearDown can put it back.
        previous = WatchAccessibleEvents(RecordChange);
    }
    void TearDown() override {
        // The watcher is restored and the pointer cleared before the base tear-down destroys the
        // window, so events raised while the window closes are not recorded into updates.
        WatchAccessibleEvents(previous);
        changes = nullptr;
        PlayerScenario::TearDown();
    }

    // The figures' names and texts, read from the panel's accessible children.
    QStringList Read() {
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window().Panel());
        QStringList read;
        // A missing figure, or one with no text interface, reads "(none)", so the list keeps its
        // positions and a mismatch shows which figure failed.
        for (int k = 0; k < kPanelFigureCount; ++k) {
            QAccessibleInterface* figure = panel->child(k);
            if (figure == nullptr || figure->textInterface() == nullptr) {
                read << "(none)";
                continue;
            }
            EXPECT_EQ(figure->role(), QAccessible::StaticText);
            EXPECT_EQ(figure->parent(), panel);
            EXPECT_EQ(panel->indexOfChild(figure), k);
            QAccessibleTextInterface* text = figure->textInterface();
            read << figure->text(QAccessible::Name) + " " + text->text(0, text->characterCount());
        }
        return read;
    }

    std::vector<TextChange> updates;
    AccessibleEventWatcher previous;
};

TEST_F(PanelFigures, EachFigureIsReadByItsCaptionAndANewTrackIsAnnounced) {
    Start("0:20.00,0:35.00,0:12.40");
    Poll();
    // The three tracks add up to 0:20 + 0:35 + 0:12.40 = 1:07.40, shown as 01:07; while stopped at
    // the start, the remaining time equals the duration.
    EXPECT_EQ(Read(), (QStringList{"Track 01", "Track Time 00:20", "Elapsed Time 00:00",
                                   "Tracks 03", "Duration 01:07", "Remaining 01:07"}));
    // The panel's real controls follow the figures.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window().Panel());
    EXPECT_GT(panel->childCount(), kPanelFigureCount + 5);
    bool play = false;
    for (int k = kPanelFigureCount; k < panel->childCount(); ++k) {
        play = play || panel->child(k)->text(QAccessible::Name) == "Play";
    }
    EXPECT_TRUE(play);

    updates.clear();
    window().RunCommand(kSkipForwardButton);
    Poll();
    EXPECT_EQ(Read()[0], "Track 02");
    EXPECT_EQ(Read()[1], "Track Time 00:35");
    // Skipping changes both the track and the track time, but only the track figure may raise a
    // text update.
    ASSERT_EQ(updates.size(), 1u) << "only the track is announced";
    EXPECT_EQ(updates[0].figure, "Track");
    EXPECT_EQ(updates[0].removed, "01");
    EXPECT_EQ(updates[0].inserted, "02");

    // While playing the times change every second and are read, not announced.
    window().RunCommand(kPlayButton);
    Poll();
    const QString elapsed = Read()[2];
    updates.clear();
    // The drive clock moves 5 seconds, which is 375 frames; the following Poll makes the player
    // read it.
    Seconds(5);
    Poll();
    EXPECT_EQ(Read()[0], "Track 02");
    EXPECT_NE(Read()[2], elapsed);
    EXPECT_TRUE(updates.empty());
}

}  // namespace
