// The Track Programming dialog: moving tracks between its lists with the two running times,
// Shuffle, OK and Cancel, and the check that both lists select alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "platform/message_box.h"
#include "playback/program_dialog.h"
#include "support/template_checks.h"

namespace {

// Fills only the length fields of TrackTimes; the start fields keep their defaults.
TrackTimes Length(int16_t minutes, int16_t seconds, int16_t frames) {
    TrackTimes t;
    t.lengthMin = minutes;
    t.lengthSec = seconds;
    t.lengthFrame = frames;
    return t;
}

// Each test starts with a dialog built over four tracks; the dialog writes the player's program,
// program mode and seed through the references it is given.
class ProgramDialogTest : public ::testing::Test {
  protected:
    // Four tracks whose rounded lengths add up to more than the disc's total: 1:00.40 + 2:00.40 +
    // 0:30.40 + 0:10.00 is 3:41 exactly, 3:43 rounded one by one.
    void SetUp() override {
        const TrackTimes lengths[] = {Length(1, 0, 40), Length(2, 0, 40), Length(0, 30, 40),
                                      Length(0, 10, 0)};
        disc.tracksOnDisc = 4;
        for (int k = 1; k <= 4; ++k) {
            // Each length goes both to the song entry and to the track table, whose index starts
            // at 1.
            disc.songs[k - 1].times = lengths[k - 1];
            disc.trackTable[k] = lengths[k - 1];
            disc.songTitles[k - 1] = "Song " + std::to_string(k);
        }
        Open();
    }
    void Open() {
        // Reopening replaces the dialog, while program, disc and random carry over from before.
        dialog = std::make_unique<ProgramDialog>(nullptr, program, disc, programMode, random);
    }

    QListWidget& Available() { return *dialog->AvailableList(); }
    QListWidget& Current() { return *dialog->ProgramList(); }
    QPushButton& Button(const char* name) { return *dialog->findChild<QPushButton*>(name); }
    QStringList Items(QListWidget& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) {
            texts << list.item(i)->text();
        }
        return texts;
    }
    // As a click in a list does, the focus goes there first: it enables that list's button.
    static void Focus(QListWidget& list) {
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(&list, &focusIn);
    }
    // Picks a row in the available list and presses Select, as a person would after clicking that
    // row.
    void SelectTrack(int row) {
        Focus(Available());
        Available().setCurrentRow(row);
        Button("selectButton").click();
    }
    void RejectEntry(int row) {
        Focus(Current());
        Current().setCurrentRow(row);
        Button("rejectButton").click();
    }

    ProgramDisc disc;
    TrackProgram program;
    bool programMode = false;
    RandomGenerator random;
    // Collects each message box the dialog shows, with its text, caption, style and owner.
    MessageBoxScript boxes;
    std::unique_ptr<ProgramDialog> dialog;
};

TEST_F(ProgramDialogTest, OpensWithEveryTrackAvailableAndTheDiscTotalRemaining) {
    EXPECT_EQ(dialog->windowTitle(), "Track Programming");
    EXPECT_EQ(Items(Available()),
              (QStringList{"1. Song 1", "2. Song 2", "3. Song 3", "4. Song 4"}));
    EXPECT_EQ(Current().count(), 0);
    // 03:41 is the disc's total, not the 3:43 that the rounded lengths add up to.
    EXPECT_EQ(dialog->RemainingText(), "03:41");
    EXPECT_EQ(dialog->ProgrammedText(), "00:00");
    EXPECT_FALSE(Button("rejectButton").isEnabled());
    EXPECT_TRUE(Button("okButton").isDefault());
    // Building the dialog already copies the track count and song titles into the program.
    EXPECT_EQ(program.trackCount, 4);
    EXPECT_EQ(program.songTitles[1], "Song 2");
    EXPECT_TRUE(boxes.shown.empty());
    ExpectReachableByName(*dialog);
}

TEST_F(ProgramDialogTest, SelectMovesATrackAndItsRoundedLengthBetweenTheTimes) {
    // 2:00.40 rounds up to 2:01 and is taken from 3:41, leaving 1:40.
    SelectTrack(1);  // 2:00.40
    EXPECT_EQ(Items(Current()), QStringList{"2. Song 2"});
    EXPECT_EQ(Items(Available()), (QStringList{"1. Song 1", "3. Song 3", "4. Song 4"}));
    EXPECT_EQ(dialog->ProgrammedText(), "02:01");
    EXPECT_EQ(dialog->RemainingText(), "01:40");
    EXPECT_TRUE(Available().selectedItems().isEmpty());

    // After a move the available list has no selection, so a second click moves nothing.
    Button("selectButton").click();  // nothing selected: nothing happens
    EXPECT_EQ(Current().count(), 1);
    EXPECT_EQ(dialog->ProgrammedText(), "02:01");
}

TEST_F(ProgramDialogTest, MovingTheLastAvailableTrackShowsTheTotalAsProgrammed) {
    for (int i = 0; i < 4; ++i) {
        SelectTrack(0);
    }
    EXPECT_EQ(Available().count(), 0);
    // When the last track leaves the available list, Programmed is set to the disc total rather
    // than the sum of rounded lengths, and Remaining is 00:00.
    EXPECT_EQ(dialog->ProgrammedText(), "03:41") << "not the 3:43 the rounded lengths add up to";
    EXPECT_EQ(dialog->RemainingText(), "00:00");

    for (int i = 0; i < 4; ++i) {
        RejectEntry(0);
    }
    // Likewise, emptying the program brings Remaining back to the exact total.
    EXPECT_EQ(dialog->RemainingText(), "03:41");
    EXPECT_EQ(dialog->ProgrammedText(), "00:00");
}

TEST_F(ProgramDialogTest, ARejectedTrackGoesToTheEndOfTheAvailableList) {
    SelectTrack(0);  // track 1
    SelectTrack(0);  // track 2
    RejectEntry(0);  // track 1 back
    EXPECT_EQ(Items(Available()), (QStringList{"3. Song 3", "4. Song 4", "1. Song 1"}));
    EXPECT_EQ(Items(Current()), QStringList{"2. Song 2"});
    // The times move with each track: track 1's 1:01 goes back to Remaining, and 2:01 is still
    // programmed.
    EXPECT_EQ(dialog->ProgrammedText(), "02:01");
    EXPECT_EQ(dialog->RemainingText(), "01:40");
}

TEST_F(ProgramDialogTest, DoubleClicksMoveTheClickedTrackEitherWay) {
    Available().setCurrentRow(2);
    emit Available().itemDoubleClicked(Available().item(2));
    EXPECT_EQ(Items(Current()), QStringList{"3. Song 3"});
    Current().setCurrentRow(0);
    emit Current().itemDoubleClicked(Current().item(0));
    EXPECT_EQ(Current().count(), 0);
    EXPECT_EQ(Items(Available()).back(), "3. Song 3");
}

// Only the button of the list with focus is enabled.
TEST_F(ProgramDialogTest, TheFocusedListDecidesWhichOfSelectAndRejectWorks) {
    Focus(Current());
    EXPECT_TRUE(Button("rejectButton").isEnabled());
    EXPECT_FALSE(Button("selectButton").isEnabled());
    Focus(Available());
    EXPECT_TRUE(Button("selectButton").isEnabled());
    EXPECT_FALSE(Button("rejectButton").isEnabled());
}

TEST_F(ProgramDialogTest, ShufflePutsEveryTrackIntoTheProgramOnce) {
    // Shuffle fills the program with every track, even after one has been picked by hand, and
    // gives the times of a full program.
    SelectTrack(3);
    Button("shuffleButton").click();
    EXPECT_EQ(Available().count(), 0);
    EXPECT_EQ(dialog->RemainingText(), "00:00");
    EXPECT_EQ(dialog->ProgrammedText(), "03:41");
    ASSERT_EQ(Current().count(), 4);
    // Shuffle already writes the track numbers and seconds into the program, but programCount
    // stays 0.
    std::vector<int16_t> tracks(program.programTracks.begin(), program.programTracks.begin() + 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TrackNumberOfText(Current().item(i)->text().toStdString()), tracks[i]);
        EXPECT_EQ(program.programSeconds[i], TrackSeconds(disc.trackTable, tracks[i]));
    }
    std::sort(tracks.begin(), tracks.end());
    EXPECT_EQ(tracks, (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(program.programCount, 0) << "OK makes the program";
}

TEST_F(ProgramDialogTest, TheFirstShuffleFromSeedZeroGivesTheSameOrderEveryTime) {
    QStringList first;
    // Both runs restart the shared generator from 0 and build a fresh dialog, so the two orders
    // must match.
    for (int run = 0; run < 2; ++run) {
        random.SetSeed(0);
        Open();
        Button("shuffleButton").click();
        if (run == 0) {
            first = Items(Current());
        }
        EXPECT_EQ(Items(Current()), first);
    }
    // From seed 0 the draws for four tracks are 0, 0, 3, 0, 1, 2: each repeat is drawn again.
    EXPECT_EQ(first, (QStringList{"1. Song 1", "4. Song 4", "2. Song 2", "3. Song 3"}));
}

TEST_F(ProgramDialogTest, OkWithAnEmptyProgramLeavesProgramModeOff) {
    Button("okButton").click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(programMode);
    EXPECT_EQ(program.programCount, 0);
}

TEST_F(ProgramDialogTest, OkMakesTheListThePlayersProgram) {
    SelectTrack(2);  // track 3
    SelectTrack(0);  // track 1
    Button("okButton").click();
    EXPECT_TRUE(programMode);
    // ProgramTrack and ProgramSeconds count entries from 1; 31 and 61 are the rounded lengths
    // 0:30.40 and 1:00.40.
    ASSERT_EQ(program.ProgramCount(), 2);
    EXPECT_EQ(program.ProgramTrack(1), 3);
    EXPECT_EQ(program.ProgramTrack(2), 1);
    EXPECT_EQ(program.ProgramSeconds(1), 31);
    EXPECT_EQ(program.ProgramSeconds(2), 61);
    // programTitles keeps each line's text as the list shows it, number and all.
    EXPECT_EQ(program.programTitles[0], "3. Song 3");
}

TEST_F(ProgramDialogTest, CancelLeavesProgramModeOff) {
    SelectTrack(0);
    Button("cancelButton").click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(programMode);
    EXPECT_EQ(program.programCount, 0);
}

// Calling SetupWindow again with only the available list allowing multiple selection reports the
// mismatch in a stop box owned by the dialog and fills neither list.
TEST_F(ProgramDialogTest, ListsOfDifferentSelectionKindsAreReportedAndLeftEmpty) {
    Available().clear();
    Available().setSelectionMode(QAbstractItemView::MultiSelection);
    dialog->SetupWindow();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "BOTH listboxes must be multiple, or NEITHER!");
    EXPECT_EQ(boxes.shown[0].caption, "ERROR IN RESOURCE");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_OK | MB_ICONSTOP});
    EXPECT_TRUE(boxes.shown[0].hasOwner);
    EXPECT_EQ(Available().count(), 0);
}

TEST_F(ProgramDialogTest, WithTwoMultipleListsEverySelectedTrackMovesAndTheTimesStay) {
    Available().clear();
    Available().setSelectionMode(QAbstractItemView::MultiSelection);
    Current().setSelectionMode(QAbstractItemView::MultiSelection);
    dialog->SetupWindow();
    EXPECT_TRUE(boxes.shown.empty());
    Available().item(0)->setSelected(true);
    Available().item(2)->setSelected(true);
    Button("selectButton").click();
    // Two multiple lists move every selected track, with the later row first, and leave both times
    // as they were.
    EXPECT_EQ(Items(Current()), (QStringList{"3. Song 3", "1. Song 1"}));
    EXPECT_EQ(Items(Available()), (QStringList{"2. Song 2", "4. Song 4"}));
    EXPECT_EQ(dialog->ProgrammedText(), "00:00");
    EXPECT_EQ(dialog->RemainingText(), "03:41");

    Available().item(0)->setSelected(true);
    emit Available().itemDoubleClicked(Available().item(0));
    EXPECT_EQ(Current().count(), 2) << "a double click does nothing with multiple lists";
}

}  // namespace
