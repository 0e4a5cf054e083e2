#pragma once
// The song list below the player's panel: for each track of the disc a button that plays it, an
// edit with its song title and its length, the current track's row in maroon. Seven rows show at a
// time; the rest scroll by rows with the scroll bar, the wheel and the keys.
#include <QWidget>
#include <array>
#include <string>

#include "library_ui/song_list_host.h"
#include "library_ui/song_list_transfer.h"

class QScrollBar;
class SongTitleEdit;
class TrackButton;

class SongListWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kX = 29;
    static constexpr int kY = 156;
    static constexpr int kWidth = 412;
    static constexpr int kRowHeight = 25;  // one scroll unit
    static constexpr int kVisibleRows = 7;

    // Placed in the host's client area with the host's tracks; the edits hold the titles of
    // `transfer`. The window takes the keyboard focus.
    SongListWindow(SongListHost& host, const SongListTransfer& transfer);

    static int HeightFor(int tracks);
    int Tracks() const { return tracks_; }

    // Data exchange "get": the edits' texts as record characters.
    SongListTransfer Transfer() const;
    std::string SongTitle(int track) const;
    void ClearTitles();

    // Scrolling by rows: the position is the first row shown (0 = track 1).
    int ScrollPosition() const;
    int ScrollRange() const;
    void ScrollBy(int rows);
    void ScrollTo(int row);
    bool RowVisible(int row) const;
    void KeepInView(int16_t currentTrack, int16_t rowToShow);

    // Colours the row of `track` for the host's current track.
    void RepaintRow(int track);
    void SetTrackButtonsEnabled(bool enabled);

    TrackButton* Button(int track) const;
    SongTitleEdit* Edit(int track) const;

    // What the row controls do (they know their own track). Tab past either end leaves the list
    // when the host takes the focus on (the arrows, and Tab in a list on its own, go round).
    void MoveEditFocus(int fromTrack, int step, bool byTab = false);
    void MoveButtonFocus(int fromTrack, int step);
    void EditDone();
    void TrackChosen(int track);
    // The keyboard to the title of the first row shown: a control a person can use, never the
    // list's own frame, which a screen reader has nothing to read in.
    void FocusShownTitle();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool LeavesAtEnd(int fromTrack, int step, QWidget* from);
    void PaintRows();
    void ShowRow(int track);
    int TrackOf(const QObject* control) const;
    int Wrap(int track) const;

    SongListHost& host_;
    int tracks_;
    QWidget* viewport_;
    QWidget* rows_;
    QScrollBar* scrollBar_;
    std::array<TrackButton*, kMaxTracks + 1> buttons_{};
    std::array<SongTitleEdit*, kMaxTracks + 1> edits_{};
};
