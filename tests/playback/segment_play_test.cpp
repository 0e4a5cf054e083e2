// The Segment Play dialog over a drive that records what it is asked to play.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTimer>

#include "app/player_seek_host.h"
#include "playback/seek_bar.h"
#include "playback/segment_play.h"
#include "playback/segment_play_dialog.h"
#include "recording_device.h"

namespace {

// QApplication::sendEvent delivers the event at once rather than queuing it, so the next line
// already sees its effect. The button that caused the event is always the left one, and `buttons`
// is what is held after it.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Track 2 starts at 0:22:10 and lasts 3:05:40: its bars run 0..186.
constexpr TrackTimes kTrack{0, 22, 10, 3, 5, 40};

// Members are declared in the order they are used: `host` is built after the state, device and
// record it takes by reference. `dialog`, declared last, is destroyed before all of them.
class SegmentPlayTest : public ::testing::Test {
  protected:
    // Any earlier dialog is replaced; the title ends up in the titleText label.
    void Open(const std::string& title = "So What") {
        dialog = std::make_unique<SegmentPlayDialog>(nullptr, host, kTrack, title);
    }
    // Labels are looked up by object name, so every check here goes through the dialog's visible
    // text.
    QString Text(const char* name) const { return dialog->findChild<QLabel*>(name)->text(); }
    QString StartText() const { return Text("startOffsetText"); }
    QString EndText() const { return Text("endOffsetText"); }
    void Click(const char* button) { dialog->findChild<QPushButton*>(button)->click(); }

    PlayerState state;
    RecordingDevice device;
    DiscRecord record;
    PlayerSeekHost host{state, device, record};
    std::unique_ptr<SegmentPlayDialog> dialog;
};

// The bar runs from 0 to 186, and the segment holds the track's exact start and end, frames
// included (0:22:10 and 3:27:50), not whole seconds.
TEST_F(SegmentPlayTest, OpensWithTheWholeTrackChosen) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Segment Play");
    EXPECT_EQ(Text("titleText"), "So What");
    EXPECT_EQ(StartText(), "00:00");
    EXPECT_EQ(EndText(), "03:05");
    EXPECT_EQ(Text("startLengthText"), "03:05");
    EXPECT_EQ(Text("endLengthText"), "03:05");
    EXPECT_EQ(Text("startZeroText"), "00:00");
    EXPECT_EQ(dialog->StartBar()->maximum(), 186);
    EXPECT_EQ(dialog->StartBar()->value(), 0);
    EXPECT_EQ(dialog->EndBar()->value(), 186);
    EXPECT_EQ(dialog->SegmentStart(), (DiscTime{0, 22, 10}));
    EXPECT_EQ(dialog->SegmentEnd(), (DiscTime{3, 27, 50}));
    // The bars' tops at y 56 and 110 are also the bases that the ruler test below measures its
    // ticks from.
    EXPECT_EQ(dialog->StartBar()->geometry(), QRect(48, 56, 304, 24));
    EXPECT_EQ(dialog->EndBar()->geometry(), QRect(48, 110, 304, 24));
}

TEST_F(SegmentPlayTest, AnEmptyTitleLeavesTheTemplatesText) {
    Open("");
    EXPECT_EQ(Text("titleText"), "The Song Title is not defined");
}

// A page step is 10 and a line step is 1: two pages and a line give 21, and the start moves 21
// seconds from 0:22:10 to 0:43:10, keeping its frames. One page and one line back then give 10.
TEST_F(SegmentPlayTest, LineAndPageStepsMoveAPointWhateverTheTrack) {
    Open();
    SeekBar* start = dialog->StartBar();
    start->triggerAction(QAbstractSlider::SliderPageStepAdd);
    start->triggerAction(QAbstractSlider::SliderPageStepAdd);
    start->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(StartText(), "00:21");
    EXPECT_EQ(start->value(), 21);
    EXPECT_EQ(dialog->SegmentStart(), (DiscTime{0, 43, 10}));
    start->triggerAction(QAbstractSlider::SliderPageStepSub);
    start->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(StartText(), "00:10");
    EXPECT_EQ(start->value(), 10);
    // Home and End are not steps: nothing moves.
    start->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(start->value(), 10);
    EXPECT_EQ(StartText(), "00:10");
}

// From bar value 0, a line step back moves the point one second before the track, to 0:21:10,
// shown as "-1:59". The bar itself cannot go below its minimum of 0.
TEST_F(SegmentPlayTest, ALineLeftAtTheTrackStartLeavesTheTrackButNotTheBar) {
    Open();
    dialog->StartBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(StartText(), "-1:59");
    EXPECT_EQ(dialog->StartBar()->value(), 0);
    EXPECT_EQ(dialog->SegmentStart(), (DiscTime{0, 21, 10}));
}

// Only a release (setSliderDown false) takes effect, which is why each move is wrapped in press
// and release. A start let go at 90, past an end of 60, pulls the end to 90.
TEST_F(SegmentPlayTest, TheEndNeverLiesBeforeTheStart) {
    Open();
    // The start let go past the end drags the end along.
    dialog->EndBar()->setSliderDown(true);
    dialog->EndBar()->setSliderPosition(60);
    dialog->EndBar()->setSliderDown(false);
    ASSERT_EQ(EndText(), "01:00");
    dialog->StartBar()->setSliderDown(true);
    dialog->StartBar()->setSliderPosition(90);
    dialog->StartBar()->setSliderDown(false);
    EXPECT_EQ(StartText(), "01:30");
    EXPECT_EQ(EndText(), "01:30");
    EXPECT_EQ(dialog->EndBar()->value(), 90);
    EXPECT_EQ(dialog->SegmentEnd(), dialog->SegmentStart());

    // The end stepped before the start sits on it.
    dialog->EndBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(EndText(), "01:30");
    EXPECT_EQ(dialog->EndBar()->value(), 90);
    EXPECT_EQ(dialog->SegmentEnd(), dialog->SegmentStart());
}

// Bar values 110 and 130 become disc seconds 22+110=132 (2:12:0) and 22+130=152 (2:32:0), which
// reach the device as a single PlayRange. Two page steps take the end back from 130 to 110, the
// start's value, so Go then sends nothing.
TEST_F(SegmentPlayTest, GoPlaysASegmentWhoseEndLiesAfterItsStartAndStaysOpen) {
    Open();
    dialog->show();
    dialog->StartBar()->setSliderDown(true);
    dialog->StartBar()->setSliderPosition(110);
    dialog->StartBar()->setSliderDown(false);
    dialog->EndBar()->setSliderDown(true);
    dialog->EndBar()->setSliderPosition(130);
    dialog->EndBar()->setSliderDown(false);
    ASSERT_EQ(StartText(), "01:50");
    ASSERT_EQ(EndText(), "02:10");
    Click("goButton");
    EXPECT_EQ(device.plays, std::vector<std::string>{"range 2:12:0 2:32:0"});
    EXPECT_TRUE(dialog->isVisible());

    // Start and end on the same second: nothing plays.
    device.plays.clear();
    dialog->EndBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    dialog->EndBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_EQ(EndText(), "01:50");
    Click("goButton");
    EXPECT_TRUE(device.plays.empty());
}

// The option is filled the way the scrollbar would paint itself, so subControlRect gives the
// thumb's real place on screen. Pressing there and moving 120 pixels right drags the thumb. While
// the button is held, only sliderPosition moves; the value, the text and the segment start wait
// for the release.
TEST_F(SegmentPlayTest, DraggingTheThumbChangesNothingUntilItIsLetGo) {
    Open();
    dialog->show();
    SeekBar* start = dialog->StartBar();
    QStyleOptionSlider option;
    option.initFrom(start);
    option.orientation = Qt::Horizontal;
    option.minimum = start->minimum();
    option.maximum = start->maximum();
    option.sliderPosition = option.sliderValue = start->value();
    option.pageStep = start->pageStep();
    option.singleStep = start->singleStep();
    const QPoint thumb =
        start->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, start)
            .center();
    Mouse(start, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
    Mouse(start, QEvent::MouseMove, thumb + QPoint(60, 0), Qt::LeftButton);
    Mouse(start, QEvent::MouseMove, thumb + QPoint(120, 0), Qt::LeftButton);
    ASSERT_TRUE(start->isSliderDown());
    EXPECT_EQ(StartText(), "00:00");
    EXPECT_EQ(dialog->SegmentStart(), (DiscTime{0, 22, 10}));
    EXPECT_GT(start->sliderPosition(), 0);  // the thumb itself follows the mouse
    Mouse(start, QEvent::MouseButtonRelease, thumb + QPoint(120, 0), Qt::NoButton);
    EXPECT_GT(start->value(), 0);
    // The text is value/60 minutes and value%60 seconds: a value of 75 would read "01:15".
    EXPECT_EQ(StartText().toStdString(), SeekTimeText(start->value() / 60, start->value() % 60));
    EXPECT_EQ(BarValue(dialog->SegmentStart(), kTrack), start->value());
}

// The close path runs twice, first through Done and then through Escape. Both hide the dialog with
// an Accepted result and set both segment ends to zero times. By the time the dialog is destroyed,
// a next track of 2 is back to 1.
TEST_F(SegmentPlayTest, DoneAndEscCloseTheDialogAndTheNextPlayStartsAtTrackOne) {
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Done");
        state.nextTrack = 2;
        Open();
        dialog->show();
        if (esc) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog.get(), &escape);
        } else {
            Click("doneButton");
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->SegmentStart(), DiscTime{});
        EXPECT_EQ(dialog->SegmentEnd(), DiscTime{});
        dialog.reset();
        EXPECT_EQ(state.nextTrack, 1);
    }
}

// The menu's entry runs the dialog modally on the track the next Play would start.
TEST_F(SegmentPlayTest, TheMenuEntryOpensOnTheNextTrackOnlyWithADisc) {
    // Song titles are indexed from 0 and tracks from 1, so songTable[1] is the title of track 2,
    // the next track here.
    record.songTable[1].songTitle = "Blue in Green";
    state.trackTable[2] = kTrack;
    state.tracksOnDisc = 3;
    state.nextTrack = 2;
    SegmentPlay entry(nullptr, host);

    // With neither deviceOpen nor discInfoRead set, the entry opens nothing and nextTrack stays at
    // 2.
    entry.OpenSegmentPlay();  // no disc read yet
    EXPECT_EQ(state.nextTrack, 2);

    state.deviceOpen = true;
    state.discInfoRead = true;
    QString seenTitle;
    bool seenOpen = false;
    // OpenSegmentPlay does not return until its modal dialog closes, so the checks run from this
    // timer, which fires inside the modal loop every 10 ms. It finds the modal dialog, reads its
    // title and IsOpen, tries a second open, and then clicks Done so the call below can return.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* modal = dynamic_cast<SegmentPlayDialog*>(QApplication::activeModalWidget())) {
            seenTitle = modal->findChild<QLabel*>("titleText")->text();
            seenOpen = entry.IsOpen();
            entry.OpenSegmentPlay();  // a second one is not made
            modal->findChild<QPushButton*>("doneButton")->click();
        }
    });
    answer.start(10);
    entry.OpenSegmentPlay();
    answer.stop();
    EXPECT_EQ(seenTitle, "Blue in Green");
    EXPECT_TRUE(seenOpen);
    // Once the modal call returns, the entry reports closed and the next track is 1, as after any
    // Done.
    EXPECT_FALSE(entry.IsOpen());
    EXPECT_EQ(state.nextTrack, 1);
}

}  // namespace

namespace {

// The dialog is grabbed as an image with an empty title. The bars' tops (56 and 110) are taken
// from their geometry, and since each bar is 24 pixels high, ticks start on row base+25. For each
// x, the first and last tick rows are pure green, the row after is not, and x+1 is not. So each
// tick is one pixel wide and 17, 12 or 7 rows long.
TEST(SegmentPlayRulers, GreenTicksUnderBothBars) {
    PlayerState state;
    RecordingDevice device;
    DiscRecord record;
    PlayerSeekHost host(state, device, record);
    SegmentPlayDialog dialog(nullptr, host, kTrack, "");
    const QImage picture = dialog.grab().toImage();
    const QColor green(0, 255, 0);
    for (const int base : {56, 110}) {
        SCOPED_TRACE(base);
        // x, last row drawn (from the base + 25 on), for a long, a medium and a short tick.
        for (const auto& [x, length] :
             {std::pair{63, 17}, {199, 17}, {335, 17}, {131, 12}, {267, 12}, {80, 7}, {318, 7}}) {
            EXPECT_EQ(picture.pixelColor(x, base + 25), green) << x;
            EXPECT_EQ(picture.pixelColor(x, base + 24 + length), green) << x;
            EXPECT_NE(picture.pixelColor(x, base + 25 + length), green) << x;
            EXPECT_NE(picture.pixelColor(x + 1, base + 25), green) << x;
        }
    }
}

}  // namespace
