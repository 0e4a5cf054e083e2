// The track program from the player's menu: programming the disc in the dialog, program mode
// with its timer, menu and review window, a program played on the virtual drive to its end, and
// the program saved with the disc in the library.
#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <vector>

#include "platform/menu_bar_view.h"
#include "platform/menu_model.h"
#include "playback/no_fast_forward.h"
#include "playback/program_dialog.h"
#include "playback/program_review_window.h"
#include "player_fixture.h"
#include "support/modal_driver.h"
#include "support/person_input.h"

namespace {

// A fast forward window that is open until the player closes it.
class OpenFastForward : public NoFastForward {
  public:
    // The window starts open; closing it records how often the player asked.
    bool IsOpen() const override { return open; }
    void CloseFastForward() override {
        open = false;
        ++closes;
    }
    bool open = true;
    int closes = 0;
};

class ProgramCommands : public PlayerScenario {
  protected:
    // Tracks of 12, 15 and 9 seconds; the player's own program and review window, the test's
    // title pane and song list.
    void StartPlayer(PlayerWindows windows = {}) {
        // The fixture keeps raw pointers to the review window, title pane and song list while
        // ownership moves into the player's windows.
        auto review = std::make_unique<ProgramReviewWindow>();
        review_ = review.get();
        windows.review = std::move(review);
        auto pane = std::make_unique<EditableTitlePane>();
        auto songs = std::make_unique<EditableSongList>();
        pane_ = pane.get();
        songs_ = songs.get();
        windows.titlePane = std::move(pane);
        windows.songList = std::move(songs);
        Start("0:12.00,0:15.00,0:09.00", std::move(windows));
        // Song titles are filled in after the first poll has read the disc, at index k - 1 for
        // track k.
        Poll();
        for (int k = 1; k <= 3; ++k) {
            songs_->titles[k - 1] = "Song " + std::to_string(k);
        }
    }

    // Command 930; inside the dialog each of `tracks` is selected in turn, then OK.
    void Program(const std::vector<int>& tracks, const std::function<void()>& inside = {}) {
        // The driver's callback runs once the dialog is modal; `inside` runs first, so it sees the
        // state as the dialog opened.
        ModalDriver driver([&](QWidget* modal) {
            if (inside) {
                inside();
            }
            auto* dialog = dynamic_cast<ProgramDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            QListWidget& available = *dialog->AvailableList();
            // A focus-in event is sent to the available list before any row is selected there.
            QFocusEvent focusIn(QEvent::FocusIn);
            QApplication::sendEvent(&available, &focusIn);
            for (int track : tracks) {
                // Rows are matched by the track number parsed from their text; the last match
                // wins, and if none matches the current row stays where it was while Select is
                // still pressed.
                for (int row = 0; row < available.count(); ++row) {
                    if (TrackNumberOfText(available.item(row)->text().toStdString()) == track) {
                        available.setCurrentRow(row);
                    }
                }
                dialog->findChild<QPushButton*>("selectButton")->click();
            }
            dialog->findChild<QPushButton*>("okButton")->click();
        });
        window().RunCommand(kProgramTracksItem);
        // acted() confirms that a modal dialog really came up.
        EXPECT_TRUE(driver.acted());
    }

    void ProgramTicks(int count) { timers_.Tick(&window(), PlayerWindow::kProgramTimer, count); }
    bool ProgramTimerRunning() { return TimerRunning(&window(), PlayerWindow::kProgramTimer); }
    MenuModel& Menu() { return *window().MenuBar()->shown(); }
    // -2 stands for a closed review window.
    int ReviewMark() { return review_->IsOpen() ? review_->Dialog()->SelectedItem() : -2; }
    // In program mode Program Tracks leaves the menu, Continuous Play and Review Program take its
    // place, the repeat, fast-forward, segment and load items are grayed, and Save Program is
    // enabled.
    void ExpectProgramMenu() {
        EXPECT_FALSE(Menu().Contains(kProgramTracksItem));
        EXPECT_EQ(Menu().Text(kContinuousPlayItem), "&Continuous Play");
        EXPECT_EQ(Menu().Text(kReviewProgramItem), "Re&view Program...");
        for (int id : {kTrackRepeatItem, kDiskRepeatItem, kFastForwardItem, kSegmentPlayItem,
                       kLoadProgramItem}) {
            EXPECT_TRUE(Grayed(id)) << id;
        }
        EXPECT_FALSE(Grayed(kSaveProgramItem));
    }
    void ExpectNoProgram() {
        EXPECT_FALSE(state().programMode);
        EXPECT_FALSE(ProgramTimerRunning());
        EXPECT_FALSE(review_->IsOpen());
        EXPECT_EQ(Menu().Text(kProgramTracksItem), "&Program Tracks...");
        EXPECT_FALSE(Menu().Contains(kContinuousPlayItem));
        EXPECT_FALSE(Menu().Contains(kReviewProgramItem));
    }

    ProgramReviewWindow* review_ = nullptr;
};

TEST_F(ProgramCommands, AThreeEntryProgramPlaysEachEntryInOrderAndThenStops) {
    StartPlayer();
    Program({3, 1, 2});
    ASSERT_TRUE(state().programMode);
    // The program timer runs with a period of 3000.
    EXPECT_EQ(timers_.PeriodOf(&window(), PlayerWindow::kProgramTimer), 3000);
    ExpectProgramMenu();
    EXPECT_EQ(state().currentTrack, 3) << "the panel shows the first entry";
    ASSERT_TRUE(review_->IsOpen());
    // Each review line reads entry number, track number and song title.
    EXPECT_EQ(review_->Dialog()->List()->item(0)->text(), "1- 3. Song 3");
    EXPECT_EQ(ReviewMark(), 0);
    // The track buttons stay locked until the next tick.
    EXPECT_TRUE(state().lockTrackButtons);
    Ticks(1);
    EXPECT_FALSE(state().lockTrackButtons);
    EXPECT_TRUE(Grayed(kReviewProgramItem)) << "the review window is open";

    window().RunCommand(kPlayButton);
    Poll();
    // Each entry is cut at the tick on which 3 s a tick reach its length less 6 s.
    struct Entry {
        int16_t track;
        int cutAtTick;
    };
    // These follow from the lengths less 6 s: 3, 6 and 9 s for tracks 3, 1 and 2, passed on ticks
    // 2, 3 and 4 at 3 s a tick.
    const Entry entries[] = {{3, 2}, {1, 3}, {2, 4}};
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(DriveTrack(), entries[e].track);
        EXPECT_EQ(state().currentTrack, entries[e].track);
        EXPECT_EQ(ReviewMark(), e);
        // The drive must stay on the entry for every tick before its cut.
        for (int tick = 1; tick < entries[e].cutAtTick; ++tick) {
            Seconds(3);
            ProgramTicks(1);
            Poll();
            EXPECT_EQ(DriveTrack(), entries[e].track) << "tick " << tick;
        }
        Seconds(3);
        ProgramTicks(1);
        Poll();
    }
    // After the last entry the drive stops, program mode ends and the program is emptied, leaving
    // track 1 current.
    EXPECT_FALSE(DrivePlaying());
    EXPECT_TRUE(state().stopped);
    ExpectNoProgram();
    EXPECT_EQ(window().Program().ProgramCount(), 0) << "the program is emptied";
    EXPECT_EQ(state().currentTrack, 1);
}

TEST_F(ProgramCommands, OkWithAnEmptyProgramLeavesTheMenuAndTheModeAsTheyWere) {
    StartPlayer();
    // OK with nothing selected must not enter program mode or change the menu.
    Program({});
    ExpectNoProgram();
    EXPECT_FALSE(Grayed(kProgramTracksItem));
}

TEST_F(ProgramCommands, OpeningTheDialogClosesTheFastForwardWindowFirst) {
    PlayerWindows windows;
    auto fastForward = std::make_unique<OpenFastForward>();
    OpenFastForward* seek = fastForward.get();
    windows.fastForward = std::move(fastForward);
    StartPlayer(std::move(windows));
    // A pending start is set up so the test can check that programming clears it.
    state().startPending = true;
    state().pendingStart = {0, 5, 0};
    bool openWithDialog = true;
    // Reading IsOpen when the dialog appears shows the fast forward window was closed before the
    // dialog opened, and exactly once.
    Program({2}, [&] { openWithDialog = seek->IsOpen(); });
    EXPECT_FALSE(openWithDialog);
    EXPECT_EQ(seek->closes, 1);
    EXPECT_FALSE(state().startPending);
    EXPECT_EQ(state().pendingStart.seconds, 0);
    EXPECT_TRUE(state().programMode);
}

TEST_F(ProgramCommands, WithoutATimerTheProgramDoesNotStartAndTheMenuStays) {
    StartPlayer();
    timers_.failCreation = true;
    Program({1, 2});
    timers_.failCreation = false;
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "There are too many timers running on your system!");
    EXPECT_EQ(boxes_.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_ICONSTOP | MB_TASKMODAL});
    ExpectNoProgram();
    // The refused timer blocks only the mode; the two entries stay in the program.
    EXPECT_EQ(window().Program().ProgramCount(), 2) << "the program keeps what was put in it";
}

TEST_F(ProgramCommands, ReviewProgramAfterClosingMarksTheEntryPlayStartsNext) {
    StartPlayer();
    Program({3, 1, 2});
    // Once the review window is closed, one tick is needed before the Review item is enabled
    // again.
    review_->CloseReviewWindow();
    Ticks(1);
    EXPECT_FALSE(Grayed(kReviewProgramItem));
    // Skipping forward while stopped moves the next entry to index 1, which is track 1 in the 3,
    // 1, 2 program.
    window().RunCommand(kSkipForwardButton);  // stopped: entry 2 is next
    window().RunCommand(kReviewProgramItem);
    ASSERT_TRUE(review_->IsOpen());
    EXPECT_EQ(ReviewMark(), 1);
    Ticks(1);
    EXPECT_TRUE(Grayed(kReviewProgramItem));
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 1);

    review_->CloseReviewWindow();
    // Reopened during play, the window marks the playing entry, which is still index 1.
    window().RunCommand(kReviewProgramItem);  // playing: the entry playing is marked
    EXPECT_EQ(ReviewMark(), 1);
}

TEST_F(ProgramCommands, ContinuousPlayEndsTheProgramAndPutsTheMenuBack) {
    StartPlayer();
    Program({2, 3});
    window().RunCommand(kContinuousPlayItem);
    ExpectNoProgram();
    EXPECT_FALSE(Grayed(kTrackRepeatItem));
    EXPECT_FALSE(Grayed(kFastForwardItem));
    EXPECT_TRUE(Grayed(kSaveProgramItem));
    // Continuous Play restores the normal menu and sets the next track back to 1.
    EXPECT_EQ(state().nextTrack, 1);
}

TEST_F(ProgramCommands, ASavedProgramComesBackWithTheDiscAndLoadsInItsOrder) {
    StartPlayer();
    pane_->artist = "Miles Davis";
    Program({3, 1, 2});
    window().RunCommand(kSaveProgramItem);
    EXPECT_TRUE(boxes_.shown.empty());
    // Saving the program writes the disc's record to the library without any box.
    EXPECT_EQ(state().libraryRecordCount, 1);
    window().RunCommand(kContinuousPlayItem);

    drive().Eject();
    Poll();
    drive().Insert(drive().image());
    Poll();
    // Ejecting and reinserting reloads the record, which keeps the saved program.
    ASSERT_EQ(window().Record().hasSavedProgram, 1);
    EXPECT_FALSE(Grayed(kLoadProgramItem));
    window().RunCommand(kLoadProgramItem);
    ASSERT_TRUE(state().programMode);
    ExpectProgramMenu();
    const TrackProgram& program = window().Program();
    ASSERT_EQ(program.ProgramCount(), 3);
    EXPECT_EQ(program.ProgramTrack(1), 3);
    EXPECT_EQ(program.ProgramTrack(2), 1);
    EXPECT_EQ(program.ProgramTrack(3), 2);
    // Entry 1 is track 3, so its length is track 3's 9 s, and its title combines the track number
    // with the song name.
    EXPECT_EQ(program.ProgramSeconds(1), 9);
    EXPECT_EQ(program.programTitles[0], "3. Song 3");
    ASSERT_TRUE(review_->IsOpen());
    EXPECT_EQ(review_->Dialog()->List()->count(), 3);
}

TEST_F(ProgramCommands, SaveProgramWritesAllFiftySlots) {
    StartPlayer();
    pane_->artist = "Miles Davis";
    Program({3, 1, 2});
    window().RunCommand(kSaveProgramItem);
    window().RunCommand(kContinuousPlayItem);
    Program({2});
    window().RunCommand(kSaveProgramItem);
    const DiscRecord& record = window().Record();
    // The one-entry save overwrites every slot: the old three-entry program leaves nothing behind,
    // and loading it gives one entry.
    EXPECT_EQ(record.savedProgram[0], 2);
    for (int i = 1; i < kMaxTracks; ++i) {
        EXPECT_EQ(record.savedProgram[i], 0) << "slot " << i + 1;
    }
    window().RunCommand(kContinuousPlayItem);
    window().RunCommand(kLoadProgramItem);
    EXPECT_EQ(window().Program().ProgramCount(), 1);
}

TEST_F(ProgramCommands, LoadProgramWhilePlayingDoesNothing) {
    StartPlayer();
    pane_->artist = "Miles Davis";
    Program({3});
    window().RunCommand(kSaveProgramItem);
    window().RunCommand(kContinuousPlayItem);
    window().RunCommand(kPlayButton);
    Poll();
    // While the disc plays, Load Program must leave the mode, the timer, the program and the menu
    // as they were.
    window().RunCommand(kLoadProgramItem);
    EXPECT_FALSE(state().programMode);
    EXPECT_FALSE(ProgramTimerRunning());
    EXPECT_EQ(window().Program().ProgramCount(), 0);
    EXPECT_TRUE(Menu().Contains(kProgramTracksItem));
}

TEST_F(ProgramCommands, AProgramConfirmedAfterTheDiscLeftOrChangedStartsNothing) {
    // Both cases run in one test; TearDown ends each pass so that StartPlayer can build a new
    // player for the next.
    for (const bool anotherDisc : {false, true}) {
        SCOPED_TRACE(anotherDisc ? "another disc in its place" : "the drive left empty");
        StartPlayer();
        boxes_.shown.clear();
        ModalDriver driver([&](QWidget* modal) {
            // Out by the drive's own button while the dialog is open; the polls go on.
            drive().Eject();
            Poll();
            if (anotherDisc) {
                drive().Insert(drive().MakeImage("OTHER.cue", "0:30.00,0:20.00"));
                Poll();
            }
            ClickAsPerson(modal->findChild<QPushButton*>("shuffleButton"));
            ClickAsPerson(modal->findChild<QPushButton*>("okButton"));
        });
        window().RunCommand(kProgramTracksItem);
        ASSERT_TRUE(driver.acted());
        ExpectNoProgram();
        EXPECT_EQ(window().Program().ProgramCount(), 0);
        EXPECT_EQ(state().programTicks, 0);

        if (!anotherDisc) {
            drive().Insert(drive().MakeImage("OTHER.cue", "0:30.00,0:20.00"));
        }
        Poll();
        Poll();
        EXPECT_FALSE(state().programMode);
        EXPECT_EQ(state().tracksOnDisc, 2);
        window().RunCommand(kPlayButton);
        Poll();
        EXPECT_TRUE(DrivePlaying());
        EXPECT_EQ(DriveTrack(), 1) << "the new disc plays in its own order";
        // Twenty program ticks give any leftover program timer the chance to act on the new disc.
        ProgramTicks(20);
        // The only question is the one about the texts of the disc that was taken out.
        for (const auto& box : boxes_.shown) {
            EXPECT_TRUE(box.text.contains("was taken out of the drive")) << box.text.toStdString();
        }
        TearDown();
    }
}

TEST_F(ProgramCommands, ADiscLeavingEndsProgramMode) {
    StartPlayer();
    Program({3, 1});
    ASSERT_TRUE(state().programMode);
    // A disc leaving ends program mode and empties the program; inserting it again does not bring
    // the mode back.
    drive().Eject();
    Poll();
    ExpectNoProgram();
    EXPECT_EQ(window().Program().ProgramCount(), 0);
    drive().Insert(drive().image());
    Poll();
    Poll();
    EXPECT_FALSE(state().programMode);
    EXPECT_TRUE(Menu().Contains(kProgramTracksItem));
}

}  // namespace
