#pragma once
// The front of the player below the menu bar: the top strip with the badge and the disc, the
// strip of large digits, the side columns, and the bottom strip of small digits and lamps. The
// panel draws into a pixmap it keeps; each Draw operation changes only its own cells (copied over
// what was there, nothing erased) and asks for only that rectangle to be shown again, so the
// timer can update a group of digits without flicker.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

#include "app/panel_accessible.h"
#include "app/panel_pictures.h"
#include "app/player_display.h"
#include "app/window_placement.h"
#include "device/cd_audio_state.h"

class PlayerPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = WindowPlacement::kWidth;
    static constexpr int kHeight = WindowPlacement::kHeight;
    // The middle area left to the song list, the disks window and the displays.
    static constexpr QRect kMiddleArea{27, 102, 442 - 27, 335 - 102};
    static constexpr QPoint kDiskPlace{389, 32};

    explicit PlayerPanel(QWidget* parent = nullptr);

    // The whole panel: strips, columns, bevels, badge, the still disc, labels, then every group
    // as the state says. `devicePosition` is what the drive reports while playing;
    // `stoppedTrack` is the track the stopped panel shows (the track skipped to, the first
    // programmed track, or 1).
    void Paint(const CdAudioState& state, const DiscPosition& devicePosition, int16_t stoppedTrack);

    void DrawTrackNumber(int track);
    void DrawElapsedTime(const DiscPosition& position);
    void DrawTrackTime(const CdAudioState& state, const DiscPosition& position);
    void DrawTrackCount(const CdAudioState& state);
    void DrawDiscLength(const CdAudioState& state);
    void DrawDiscRemaining(const CdAudioState& state, const DiscPosition& position);
    void DrawStoppedTrack(const CdAudioState& state, int track);
    void DrawStatusLamps(const CdAudioState& state, LampPicture picture);
    // Picture `frame` (0..3) of the turning disc; any other number shows the still disc.
    void DrawDiskFrame(int frame);

    // What the panel shows now, as the window will show it.
    const QPixmap& Surface() const { return surface_; }
    // A figure's digits as they show ("07", "03:21") and where they are, for a screen reader.
    QString FigureText(PanelFigure figure) const {
        return figures_[static_cast<std::size_t>(figure)];
    }
    QRect FigureRect(PanelFigure figure) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintFrame();
    void PaintStrip(const QRect& strip, bool outlined);
    void PaintLabels();
    void CopyCell(const QPixmap& picture, int x, int y);
    void DrawTwoDigits(const std::array<QPixmap, 11>& digits, int tensX, int onesX, int y, int n,
                       int highestWithTens);
    void DrawMinSec(const std::array<QPixmap, 11>& digits, const int (&places)[5], int y,
                    int minutes, int seconds);
    const QPixmap& LampsFor(const CdAudioState& state, LampPicture picture) const;
    void SetFigure(PanelFigure figure, const QString& text);

    PanelPictures pictures_;
    QPixmap surface_;
    std::array<QString, kPanelFigureCount> figures_;
};
