/*
 * Draws the player's front panel into a pixmap it keeps and shows that pixmap on paint. Paint
 * rebuilds everything: PaintFrame lays down the texture, strips, bevels, pictures and labels, then
 * each Draw method copies digit or lamp pictures into fixed cells through CopyCell, which asks for
 * a repaint of only that cell. Each Draw method also records its figure's text through SetFigure,
 * so FigureText and the PanelFigureChanged notice follow the digits on screen. The digit arrays
 * are indexed 0..9 for figures and kColon for the colon.
 */
#include "app/player_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/panel_times.h"

namespace {

const QColor kMidGray(128, 128, 128);
const QColor kLightGray(192, 192, 192);

// Top of the large digit row, inside the strip that spans 73..101; kSmallRowY lies inside the
// bottom strip that starts at 335.
constexpr int kDigitRowY = 78;
constexpr int kSmallRowY = 341;
// Two-place groups give the tens and ones x; five-place groups give minutes tens, minutes ones,
// colon, seconds tens and seconds ones, the order DrawMinSec reads them in. Large cells are 16
// apart and small cells 12 apart.
constexpr int kTrackNumberX[2] = {50, 66};
constexpr int kTrackTimeX[5] = {185, 201, 217, 233, 249};
constexpr int kElapsedX[5] = {380, 396, 412, 428, 444};
constexpr int kTrackCountX[2] = {52, 64};
constexpr int kDurationX[5] = {154, 166, 178, 190, 202};
constexpr int kRemainingX[5] = {290, 302, 314, 326, 338};
constexpr QPoint kLampsPlace{410, 341};
constexpr QPoint kBrandPlace{388, 5};
constexpr QPoint kDiskBackPlace{388, 31};
// Numbers of 100 and more lose their tens digit; track numbers keep it only up to the table's 50.
constexpr int kHighestWithTens = 99;
constexpr int kHighestTrackWithTens = 50;

// A fixed caption, drawn from (x, y) aligned top-left in a 120 by 16 box.
struct Label {
    const char* text;
    int x, y;
};
// y 82 sits beside the large digit row and y 343 beside the small one.
constexpr Label kLabels[] = {
    {"TRACK", 8, 82},      {"TRACK TIME", 115, 82}, {"ELAPSED TIME", 297, 82}, {"TRACKS", 8, 343},
    {"DURATION", 95, 343}, {"REMAINING", 228, 343}, {"STATUS", 366, 343},
};

// Two digits as the panel shows them: a number below zero reads as zero, and one of 100 or more
// loses its tens digit once it passes `highestWithTens`.
QString TwoDigitFigure(int n, int highestWithTens) {
    // Worked cases: (7, 99) gives "07"; (123, 99) gives "3" because 123 passes 99; a track of 51
    // against 50 gives "1"; -4 gives "00". DrawTwoDigits applies the same rule, so the text and
    // the pixels agree.
    n = std::max(n, 0);
    const QString ones = QString::number(n % 10);
    return n <= highestWithTens && n / 10 <= 9 ? QString::number(n / 10) + ones : ones;
}

QString MinSecFigure(int minutes, int seconds) {
    // Either part below zero zeroes both, so a time of minus one minute and 30 seconds reads
    // "00:00" rather than "00:30"; DrawMinSec does the same.
    if (minutes < 0 || seconds < 0) {
        minutes = seconds = 0;
    }
    return TwoDigitFigure(minutes, kHighestWithTens) + QLatin1Char(':') +
           TwoDigitFigure(seconds, kHighestWithTens);
}

// The labels' variable-pitch face: narrow enough that the longest label ends before its digits.
QFont LabelFont() {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    // If the named family is not installed, the style hint lets Qt fall back to a sans serif face.
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, so the text keeps its size against the panel's fixed-pixel
    // pictures.
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

}  // namespace

// pictures_ is declared before surface_, so it is loaded before PaintFrame reads it.
PlayerPanel::PlayerPanel(QWidget* parent)
    : QWidget(parent), pictures_(PanelPictures::Load()), surface_(kWidth, kHeight) {
    InstallPanelAccessibility();
    setFixedSize(kWidth, kHeight);
    // paintEvent copies every pixel of the exposed rectangle from the surface, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fill(Qt::black);
    PaintFrame();
}

void PlayerPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Copies only the exposed rectangle, at the same coordinates in the surface and the widget.
    painter.drawPixmap(event->rect(), surface_, event->rect());
}

// The inner block ends the painter before the repaint is requested, so the next call can open its
// own painter on the same pixmap.
void PlayerPanel::CopyCell(const QPixmap& picture, int x, int y) {
    {
        QPainter painter(&surface_);
        // Source mode replaces the cell's pixels, alpha included, instead of blending the new
        // digit over the old one.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(x, y, picture);
    }
    // Clipped to the widget so that a cell reaching past the edge asks only for its visible part.
    update(QRect(QPoint(x, y), picture.size()).intersected(rect()));
}

void PlayerPanel::PaintStrip(const QRect& strip, bool outlined) {
    QPainter painter(&surface_);
    // The outline uses the adjusted rectangle because a one-pixel pen drawRect covers one extra
    // column and row.
    painter.fillRect(strip, kMidGray);
    const int left = strip.left(), top = strip.top();
    const int right = strip.right(), bottom = strip.bottom();
    if (outlined) {
        painter.setPen(Qt::black);
        painter.drawRect(strip.adjusted(0, 0, -1, -1));
    }
    // Raised: light along the top and left just inside the outline, black along bottom and right.
    painter.setPen(kLightGray);
    // A bevel two pixels wide. For the digit strip from y 73 to 101 the light lines fall on rows
    // 74 and 75 and the black ones on rows 100 and 99.
    for (int i = 1; i <= 2; ++i) {
        painter.drawLine(left + 1, top + i, right - i, top + i);
        painter.drawLine(left + i, top + 1, left + i, bottom - i);
    }
    painter.setPen(Qt::black);
    for (int i = 1; i <= 2; ++i) {
        painter.drawLine(left + i, bottom - i, right - 1, bottom - i);
        painter.drawLine(right - i, top + i, right - i, bottom - 1);
    }
}

void PlayerPanel::PaintLabels() {
    QPainter painter(&surface_);
    painter.setFont(LabelFont());
    painter.setPen(Qt::black);
    for (const Label& label : kLabels) {
        painter.drawText(QRect(label.x, label.y, 120, 16), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromLatin1(label.text));
    }
}

// The texture goes down first and the labels last, so every strip and picture sits on the texture
// and every label sits on a strip.
void PlayerPanel::PaintFrame() {
    {
        QPainter painter(&surface_);
        painter.fillRect(rect(), QBrush(pictures_.texture));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // Two black rows at 71 and 72 separate the top strip from the digit strip that starts at
        // 73.
        painter.drawLine(0, 71, kWidth - 1, 71);
        painter.drawLine(0, 72, kWidth - 1, 72);
    }
    PaintStrip(QRect(QPoint(0, 73), QPoint(kWidth - 1, 101)), true);
    PaintStrip(QRect(QPoint(0, 335), QPoint(kWidth - 1, kHeight - 1)), true);
    // The side columns run from x 0 to 26 and from 442 to the right edge, between rows 102 and
    // 334, framing exactly kMiddleArea.
    PaintStrip(QRect(QPoint(0, 102), QPoint(26, 334)), false);
    PaintStrip(QRect(QPoint(442, 102), QPoint(kWidth - 1, 334)), false);
    {
        QPainter painter(&surface_);
        painter.drawPixmap(kBrandPlace, pictures_.brand);
        painter.drawPixmap(kDiskBackPlace, pictures_.diskBack);
        // The still disc sits one pixel right of and below the glass picture, at kDiskPlace;
        // DrawDiskFrame relies on that offset.
        painter.drawPixmap(kDiskPlace, pictures_.flatDisk);
    }
    PaintLabels();
    update();
}

void PlayerPanel::Paint(const CdAudioState& state, const DiscPosition& devicePosition,
                        int16_t stoppedTrack) {
    PaintFrame();
    DrawTrackNumber(state.currentTrack);

    // Playing takes the drive's position and paused takes the stored one; any other state keeps
    // DiscPosition's default.
    DiscPosition position;
    if (state.playing) {
        position = devicePosition;
    } else if (state.paused) {
        position = state.pausePosition;
    }
    const TrackTimes& first = state.trackTable[1];
    // Track 1 starting at 0:00 is taken to mean that no track table has been read yet.
    const bool tableEmpty = first.startMin == 0 && first.startSec == 0;
    if (state.playing || state.paused || tableEmpty) {
        DrawTrackTime(state, position);
    } else if (state.stopped && state.deviceOpen) {
        // A stopped track outside 1..kMaxTracks falls back to 1, so trackTable is never indexed
        // out of range.
        const int track = stoppedTrack >= 1 && stoppedTrack <= kMaxTracks ? stoppedTrack : 1;
        const MinSec end = TrackEndMinSec(state.trackTable, track);
        // In the stopped state, the track's end time is handed to DrawTrackTime as its position.
        DrawTrackTime(state,
                      DiscPosition{static_cast<int16_t>(track), static_cast<int16_t>(end.minutes),
                                   static_cast<int16_t>(end.seconds), 0});
        MinSec start{state.trackTable[track].startMin, state.trackTable[track].startSec};
        // Elapsed time for track 1 drops its lead-in seconds: a track 1 that starts at 0:02 shows
        // 0:00.
        if (track == 1) {
            start = SubtractMinSec(start, {0, first.startSec});
        }
        position = DiscPosition{static_cast<int16_t>(track), static_cast<int16_t>(start.minutes),
                                static_cast<int16_t>(start.seconds), 0};
    }
    DrawElapsedTime(position);
    DrawTrackCount(state);
    DrawDiscLength(state);
    DrawDiscRemaining(state, position);
    // A full repaint always shows the first lamp picture; Poll alternates the pictures afterwards.
    DrawStatusLamps(state, LampPicture::First);
}

void PlayerPanel::DrawTwoDigits(const std::array<QPixmap, 11>& digits, int tensX, int onesX, int y,
                                int n, int highestWithTens) {
    // A count below zero has nothing sensible to show; it reads as zero rather than indexing
    // outside the digits.
    n = std::max(n, 0);
    // When the tens digit is dropped, its cell is not drawn at all and keeps what the surface
    // already held.
    if (n <= highestWithTens && n / 10 <= 9) {
        CopyCell(digits[n / 10], tensX, y);
    }
    CopyCell(digits[n % 10], onesX, y);
}

void PlayerPanel::DrawMinSec(const std::array<QPixmap, 11>& digits, const int (&places)[5], int y,
                             int minutes, int seconds) {
    // A time before zero (a position past the disc's end) reads 00:00.
    if (minutes < 0 || seconds < 0) {
        minutes = seconds = 0;
    }
    DrawTwoDigits(digits, places[0], places[1], y, minutes, kHighestWithTens);
    // The colon is copied on every call, so the five cells are always complete after one
    // DrawMinSec.
    CopyCell(digits[PanelPictures::kColon], places[2], y);
    DrawTwoDigits(digits, places[3], places[4], y, seconds, kHighestWithTens);
}

void PlayerPanel::SetFigure(PanelFigure figure, const QString& text) {
    QString& shown = figures_[static_cast<std::size_t>(figure)];
    // Unchanged text returns early, so PanelFigureChanged fires only on a real change and receives
    // the previous text.
    if (shown == text) {
        return;
    }
    const QString before = shown;
    shown = text;
    PanelFigureChanged(this, figure, before);
}

QRect PlayerPanel::FigureRect(PanelFigure figure) const {
    // Every cell in a row is taken to be the size of picture 0 of its set.
    const QSize large = pictures_.large[0].size();
    const QSize small = pictures_.small[0].size();
    switch (figure) {
        case PanelFigure::track:
            // Each rectangle runs from the first cell's x to the last cell's x, plus one cell's
            // width and height. For the track number that is x 50, width 16 plus a large cell's
            // width.
            return QRect(kTrackNumberX[0], kDigitRowY, kTrackNumberX[1] - kTrackNumberX[0], 0)
                .adjusted(0, 0, large.width(), large.height());
        case PanelFigure::trackTime:
            return QRect(kTrackTimeX[0], kDigitRowY, kTrackTimeX[4] - kTrackTimeX[0], 0)
                .adjusted(0, 0, large.width(), large.height());
        case PanelFigure::elapsedTime:
            return QRect(kElapsedX[0], kDigitRowY, kElapsedX[4] - kElapsedX[0], 0)
                .adjusted(0, 0, large.width(), large.height());
        case PanelFigure::tracks:
            return QRect(kTrackCountX[0], kSmallRowY, kTrackCountX[1] - kTrackCountX[0], 0)
                .adjusted(0, 0, small.width(), small.height());
        case PanelFigure::duration:
            return QRect(kDurationX[0], kSmallRowY, kDurationX[4] - kDurationX[0], 0)
                .adjusted(0, 0, small.width(), small.height());
        case PanelFigure::remaining:
            // Remaining shares the return below, which also serves any value outside the enum.
            break;
    }
    return QRect(kRemainingX[0], kSmallRowY, kRemainingX[4] - kRemainingX[0], 0)
        .adjusted(0, 0, small.width(), small.height());
}

void PlayerPanel::DrawTrackNumber(int track) {
    // Text and pixels both use the track limit of 50, not 99.
    SetFigure(PanelFigure::track, TwoDigitFigure(track, kHighestTrackWithTens));
    DrawTwoDigits(pictures_.large, kTrackNumberX[0], kTrackNumberX[1], kDigitRowY, track,
                  kHighestTrackWithTens);
}

void PlayerPanel::DrawElapsedTime(const DiscPosition& position) {
    SetFigure(PanelFigure::elapsedTime, MinSecFigure(position.minutes, position.seconds));
    DrawMinSec(pictures_.large, kElapsedX, kDigitRowY, position.minutes, position.seconds);
}

void PlayerPanel::DrawTrackTime(const CdAudioState& state, const DiscPosition& position) {
    const MinSec shown = TrackTimeShown(state, position);
    SetFigure(PanelFigure::trackTime, MinSecFigure(shown.minutes, shown.seconds));
    DrawMinSec(pictures_.large, kTrackTimeX, kDigitRowY, shown.minutes, shown.seconds);
}

void PlayerPanel::DrawTrackCount(const CdAudioState& state) {
    SetFigure(PanelFigure::tracks, TwoDigitFigure(state.tracksOnDisc, kHighestWithTens));
    DrawTwoDigits(pictures_.small, kTrackCountX[0], kTrackCountX[1], kSmallRowY, state.tracksOnDisc,
                  kHighestWithTens);
}

void PlayerPanel::DrawDiscLength(const CdAudioState& state) {
    const MinSec length = DiscLength(state.trackTable, state.tracksOnDisc);
    SetFigure(PanelFigure::duration, MinSecFigure(length.minutes, length.seconds));
    DrawMinSec(pictures_.small, kDurationX, kSmallRowY, length.minutes, length.seconds);
}

void PlayerPanel::DrawDiscRemaining(const CdAudioState& state, const DiscPosition& position) {
    const MinSec remaining = DiscRemaining(state, position);
    SetFigure(PanelFigure::remaining, MinSecFigure(remaining.minutes, remaining.seconds));
    DrawMinSec(pictures_.small, kRemainingX, kSmallRowY, remaining.minutes, remaining.seconds);
}

void PlayerPanel::DrawStoppedTrack(const CdAudioState& state, int track) {
    DrawTrackNumber(track);
    // A track outside 1..kMaxTracks uses a default TrackTimes, so the track time shows that
    // record's length fields.
    const TrackTimes& t =
        track >= 1 && track <= kMaxTracks ? state.trackTable[track] : TrackTimes{};
    SetFigure(PanelFigure::trackTime, MinSecFigure(t.lengthMin, t.lengthSec));
    DrawMinSec(pictures_.large, kTrackTimeX, kDigitRowY, t.lengthMin, t.lengthSec);
    // Elapsed and remaining both come from StoppedTrackPosition, so the two figures describe the
    // same point on the disc.
    const DiscPosition position = StoppedTrackPosition(state.trackTable, track);
    DrawElapsedTime(position);
    DrawDiscRemaining(state, position);
}

const QPixmap& PlayerPanel::LampsFor(const CdAudioState& state, LampPicture picture) const {
    const bool first = picture == LampPicture::First;
    // Checked in order: playing, then stopped with the device open, then anything not paused shows
    // lightBox. A state marked both stopped and paused with the device open shows the stop lamps.
    if (state.playing) {
        return first ? pictures_.playFirst : pictures_.playSecond;
    }
    if (state.stopped && state.deviceOpen) {
        return first ? pictures_.stopFirst : pictures_.stopSecond;
    }
    if (!state.paused) {
        return pictures_.lightBox;
    }
    return first ? pictures_.pauseFirst : pictures_.pauseSecond;
}

void PlayerPanel::DrawStatusLamps(const CdAudioState& state, LampPicture picture) {
    CopyCell(LampsFor(state, picture), kLampsPlace.x(), kLampsPlace.y());
}

void PlayerPanel::DrawDiskFrame(int frame) {
    // The icons are round: the glass behind the disc goes back first so that the disc's soft
    // edge is not drawn over itself again and again.
    {
        QPainter painter(&surface_);
        // The still disc sits at offset (1, 1) inside the glass picture, so the 32 by 32 patch cut
        // from there is exactly what lies under the disc.
        const QPoint offset = kDiskPlace - kDiskBackPlace;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(kDiskPlace, pictures_.diskBack, QRect(offset, QSize(32, 32)));
        // SourceOver lets the glass show through the disc picture's transparent corners.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPixmap(kDiskPlace,
                           frame >= 0 && frame < 4 ? pictures_.disk[frame] : pictures_.flatDisk);
    }
    // Only the disc's 32 by 32 square is repainted.
    update(QRect(kDiskPlace, QSize(32, 32)));
}
