// The panel's digit groups and lamps, read back from the panel's pixels as the digit pictures
// they show.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <string>

#include "app/panel_display.h"
#include "app/panel_pixels.h"
#include "app/player_panel.h"

namespace {

// Only the first `places` entries of x are read. The two-place groups leave the last three entries
// at zero. `large` chooses the TRK digit pictures over the INF ones.
struct Group {
    const char* name;
    std::array<int, 5> x;  // minute tens, ones, colon, second tens, ones (or tens, ones)
    int places;
    int y;
    bool large;
};

// The top row sits at y 78, with large places 16 pixels apart. The bottom row sits at y 341, with
// small places 12 pixels apart.
const Group kTrackNumber{"track", {50, 66}, 2, 78, true};
const Group kTrackTime{"track time", {185, 201, 217, 233, 249}, 5, 78, true};
const Group kElapsed{"elapsed", {380, 396, 412, 428, 444}, 5, 78, true};
const Group kTrackCount{"tracks", {52, 64}, 2, 341, false};
const Group kDuration{"duration", {154, 166, 178, 190, 202}, 5, 341, false};
const Group kRemaining{"remaining", {290, 302, 314, 326, 338}, 5, 341, false};

TrackTimes Track(int startMin, int startSec, int lengthMin, int lengthSec) {
    TrackTimes t;
    t.startMin = int16_t(startMin);
    t.startSec = int16_t(startSec);
    t.lengthMin = int16_t(lengthMin);
    t.lengthSec = int16_t(lengthSec);
    return t;
}

// A disc of `count` tracks of 2:30 each, the first starting at 0:02.
CdAudioState Disc(int count) {
    // Track k starts at 2 + (k-1)*150 seconds. For example, track 3 starts at 302 s, which is
    // 5:02, and ends at 7:32. A disc of n tracks ends at 2 + 150n seconds.
    CdAudioState s;
    s.deviceOpen = true;
    s.tracksOnDisc = int16_t(count);
    for (int k = 1; k <= count; ++k) {
        const int start = 2 + (k - 1) * 150;
        s.trackTable[k] = Track(start / 60, start % 60, 2, 30);
    }
    return s;
}

class PanelDigits : public ::testing::Test {
  protected:
    // What a group shows, one character per place: the digit, ':' or '?' for anything else.
    std::string Read(const Group& group) {
        // One shot serves every place in the group.
        const QImage shot = Shot(panel);
        std::string text;
        for (int i = 0; i < group.places; ++i) {
            text += CellAt(shot, group.x[i], group.y, group.large);
        }
        return text;
    }

    static char CellAt(const QImage& shot, int x, int y, bool large) {
        const QString prefix = large ? "TRK" : "INF";
        // Digits 0 to 9 are tried first and the colon last (d == 10). The first picture that
        // matches at the place wins.
        for (int d = 0; d <= 10; ++d) {
            const QString name = d == 10 ? prefix + "COLON" : prefix + QString::number(d);
            if (ShowsPicture(shot, {x, y}, Resource(":/bitmaps/" + name + ".png"))) {
                return d == 10 ? ':' : char('0' + d);
            }
        }
        return '?';
    }

    PlayerPanel panel;
};

}  // namespace

TEST_F(PanelDigits, ShowZerosEverywhereWithNoDisc) {
    CdAudioState noDisc;  // stopped, device closed, empty table
    panel.Paint(noDisc, DiscPosition{}, 1);
    EXPECT_EQ(Read(kTrackNumber), "00");
    EXPECT_EQ(Read(kTrackTime), "00:00");
    EXPECT_EQ(Read(kElapsed), "00:00");
    EXPECT_EQ(Read(kTrackCount), "00");
    EXPECT_EQ(Read(kDuration), "00:00");
    EXPECT_EQ(Read(kRemaining), "00:00");
    // With no disc, the lamp area shows LIGHTBOX.
    const QImage lamps = Resource(":/bitmaps/LIGHTBOX.png");
    EXPECT_TRUE(ShowsPicture(Shot(panel), {410, 341}, lamps, QRect(0, 0, 60, 58)));
}

TEST_F(PanelDigits, ShowFiftyInTrackCountAndTrackNumber) {
    const CdAudioState disc = Disc(50);
    panel.DrawTrackCount(disc);
    panel.DrawTrackNumber(50);
    EXPECT_EQ(Read(kTrackCount), "50");
    EXPECT_EQ(Read(kTrackNumber), "50");
}

// The duration is the last track's end less track 1's start: 7:32 − 0:02 = 7:30.
TEST_F(PanelDigits, DurationIsTwoSecondsShortOfTheLastTrackEndWhenTrackOneStartsAtTwo) {
    const CdAudioState disc = Disc(3);  // track 3 ends at 7:32
    panel.DrawDiscLength(disc);
    EXPECT_EQ(Read(kDuration), "07:30");
}

// The first draw leaves a minute tens digit of 4. For 100:05 only the ones digit (100 % 10 = 0)
// and the seconds are redrawn, so the panel reads 40:05.
TEST_F(PanelDigits, NumbersOfAHundredAndMoreKeepTheOldTensDigit) {
    panel.DrawElapsedTime(DiscPosition{1, 47, 12, 0});
    panel.DrawElapsedTime(DiscPosition{1, 100, 5, 0});
    EXPECT_EQ(Read(kElapsed), "40:05");

    // A disc over 100 minutes long shows its duration the same way.
    CdAudioState disc = Disc(1);
    panel.DrawDiscLength(disc);
    EXPECT_EQ(Read(kDuration), "02:30");
    // Track 1 now runs from 0:02 for 105:09. The duration's tens digit stays at the 0 from 02:30
    // and the ones digit becomes 5, giving 05:09.
    disc.trackTable[1] = Track(0, 2, 105, 9);
    panel.DrawDiscLength(disc);
    EXPECT_EQ(Read(kDuration), "05:09");

    // Track numbers keep their tens only up to the table's 50 tracks.
    panel.DrawTrackNumber(37);
    // 51 is past the table, so the tens digit 3 from 37 stays and only the ones digit changes: 31.
    panel.DrawTrackNumber(51);
    EXPECT_EQ(Read(kTrackNumber), "31");
}

TEST_F(PanelDigits, PlayingShowsTimeLeftInTrackElapsedAndRemaining) {
    CdAudioState disc = Disc(4);  // track 2 runs 2:32 to 5:02; the disc lasts 10:00
    disc.playing = true;
    disc.stopped = false;
    // Elapsed reads 3:40. The track time is track 2's end, 5:02, less 3:40, which gives 1:22.
    // Remaining is the 10:00 duration less 3:40, which gives 6:20.
    const DiscPosition position{2, 3, 40, 30};
    panel.Paint(disc, position, 1);
    EXPECT_EQ(Read(kTrackTime), "01:22");
    EXPECT_EQ(Read(kElapsed), "03:40");
    EXPECT_EQ(Read(kRemaining), "06:20");
    EXPECT_EQ(Read(kDuration), "10:00");
    EXPECT_EQ(Read(kTrackCount), "04");
}

TEST_F(PanelDigits, PausedShowsThePausePosition) {
    CdAudioState disc = Disc(4);
    disc.paused = true;
    disc.stopped = false;
    disc.pausePosition = DiscPosition{3, 6, 1, 0};
    disc.currentTrack = 3;
    // The digits come from pausePosition and currentTrack, not from the position passed to Paint.
    panel.Paint(disc, DiscPosition{1, 0, 9, 0}, 1);
    EXPECT_EQ(Read(kTrackNumber), "03");
    EXPECT_EQ(Read(kElapsed), "06:01");
    EXPECT_EQ(Read(kTrackTime), "01:31");  // track 3 ends at 7:32
}

TEST_F(PanelDigits, StoppedPanelShowsTheChosenTrackAfterARepaint) {
    CdAudioState disc = Disc(6);
    disc.currentTrack = 5;
    // Track 5 starts at 2 + 4*150 = 602 s, which is 10:02.
    panel.DrawStoppedTrack(disc, 5);
    EXPECT_EQ(Read(kTrackNumber), "05");
    EXPECT_EQ(Read(kTrackTime), "02:30");
    EXPECT_EQ(Read(kElapsed), "10:02");    // track 5's start
    EXPECT_EQ(Read(kRemaining), "04:58");  // 15:00 less 10:02

    // Uncovering the window paints it all again from the state: still track 5.
    panel.Paint(disc, DiscPosition{}, 5);
    EXPECT_EQ(Read(kTrackNumber), "05");
    EXPECT_EQ(Read(kTrackTime), "02:30");
    EXPECT_EQ(Read(kElapsed), "10:02");
}

// On track 1 the elapsed time reads 00:00 rather than the track's 0:02 start. Remaining shows the
// whole 5:00 duration.
TEST_F(PanelDigits, StoppedOnTrackOneReadsFromZero) {
    CdAudioState disc = Disc(2);
    disc.currentTrack = 1;
    panel.Paint(disc, DiscPosition{}, 1);
    EXPECT_EQ(Read(kElapsed), "00:00");
    EXPECT_EQ(Read(kTrackTime), "02:30");
    EXPECT_EQ(Read(kRemaining), "05:00");
}

TEST_F(PanelDigits, APositionPastTheEndReadsZeroRemaining) {
    const CdAudioState disc = Disc(2);  // lasts 5:00
    // The position 5:02 lies past the disc's 5:00, so remaining is held at zero and does not go
    // negative.
    panel.DrawDiscRemaining(disc, DiscPosition{2, 5, 2, 0});
    EXPECT_EQ(Read(kRemaining), "00:00");
}

TEST_F(PanelDigits, EachDrawChangesOnlyItsOwnCells) {
    const CdAudioState disc = Disc(12);
    const QImage before = Shot(panel);
    panel.DrawTrackCount(disc);
    panel.DrawElapsedTime(DiscPosition{1, 12, 34, 0});
    const QImage after = Shot(panel);
    // The count box is two small places, 12 pixels each. The elapsed box is five large places, 16
    // pixels each.
    const QRect count(52, 341, 24, 16), elapsed(380, 78, 80, 20);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                // The ASSERT stops at the first stray pixel, so a faulty draw reports a single
                // coordinate.
                ASSERT_TRUE(count.contains(x, y) || elapsed.contains(x, y)) << x << "," << y;
                ++changed;
            }
        }
    }
    // This check ensures the draws changed something, so an empty diff cannot pass.
    EXPECT_GT(changed, 0);
}

// Each mode has its own picture for the First phase and for the Second. Both phases show LIGHTBOX
// when the device is closed, or when none of playing, stopped or paused is set.
TEST(PanelLamps, ShowThePictureOfTheModeInBothBlinkPhases) {
    struct Case {
        bool playing, stopped, paused, deviceOpen;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {true, false, false, true, "PLAYG", "PLAYR"},
        {false, true, false, true, "STOPG", "STOPR"},
        {false, false, true, true, "PAUSEG", "PAUSER"},
        {false, true, false, false, "LIGHTBOX", "LIGHTBOX"},
        {false, false, false, true, "LIGHTBOX", "LIGHTBOX"},
    };
    PlayerPanel panel;
    for (const Case& c : cases) {
        CdAudioState state;
        state.playing = c.playing;
        state.stopped = c.stopped;
        state.paused = c.paused;
        state.deviceOpen = c.deviceOpen;
        for (const auto& [picture, name] :
             {std::pair{LampPicture::First, c.first}, std::pair{LampPicture::Second, c.second}}) {
            panel.DrawStatusLamps(state, picture);
            // Only the left 60 columns of the picture fall inside the panel.
            EXPECT_TRUE(ShowsPicture(Shot(panel), {410, 341},
                                     Resource(QString(":/bitmaps/%1.png").arg(name)),
                                     QRect(0, 0, 60, 58)))
                << name;
        }
    }
}

TEST(PanelDisc, EachTurnShowsOneDiscPictureOnClearGlass) {
    PlayerPanel panel;
    for (int round = 0; round < 3; ++round) {
        for (int frame = 0; frame < 4; ++frame) {
            // Three full turns of the four frames are drawn before frame 2, so any pixels left
            // over from earlier frames would show in the shot.
            panel.DrawDiskFrame(frame);
        }
    }
    panel.DrawDiskFrame(2);
    // The expected cell is the 32 by 32 piece of DISKBACK at (1,1) with DISK2 drawn over it once,
    // so each frame must be drawn onto fresh background.
    QImage expected = Resource(":/bitmaps/DISKBACK.png")
                          .copy(1, 1, 32, 32)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&expected);
    painter.drawImage(0, 0, Resource(":/icons/DISK2.png"));
    painter.end();
    EXPECT_TRUE(ShowsPicture(Shot(panel), PlayerPanel::kDiskPlace, expected));
}

TEST_F(PanelDigits, ThePlayersDrawingOperationsReadTheStateAsItIsNow) {
    CdAudioState state;
    PanelDisplay display(panel, state);
    // The disc is assigned after PanelDisplay was built. 12 tracks of 150 s each give 30:00, so
    // passing shows that each draw reads `state` as it is at draw time, not as it was at
    // construction.
    state = Disc(12);  // the disc arrives after the display was made
    display.DrawTrackCount();
    display.DrawDiscLength();
    EXPECT_EQ(Read(kTrackCount), "12");
    EXPECT_EQ(Read(kDuration), "30:00");
    state.playing = true;
    state.stopped = false;
    display.DrawStatusLamps(LampPicture::Second);
    EXPECT_TRUE(ShowsPicture(Shot(panel), {410, 341}, Resource(":/bitmaps/PLAYR.png"),
                             QRect(0, 0, 60, 58)));
}
