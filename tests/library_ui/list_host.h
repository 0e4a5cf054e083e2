#pragma once
// A player stand-in for the song list and the title pane: a client area, a disc of `tracks`
// tracks of 1:05 each, the current track the test sets, and what the windows asked of it.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "library_ui/song_list_host.h"

class ListHost : public SongListHost {
  public:
    explicit ListHost(int tracks) : area_(std::make_unique<QWidget>()) {
        area_->resize(470, 400);
        tracks_ = static_cast<int16_t>(tracks);
        for (int n = 1; n <= tracks; ++n) {
            table_[n] = {0, static_cast<int16_t>(2 + 65 * (n - 1)), 0, 1, 5, 0};
        }
    }

    QWidget* Area() override { return area_.get(); }
    void ReturnFocus() override {
        ++focusReturned;
        area_->setFocus();
    }
    int16_t TracksOnDisc() const override { return tracks_; }
    const TrackTable& Tracks() const override { return table_; }
    int16_t CurrentTrack() const override { return currentTrack; }
    void PlayChosenTrack(int16_t track) override { chosen.push_back(track); }
    void SetRowToShow(int16_t row) override { rowToShow = row; }

    int16_t currentTrack = 1;
    int16_t rowToShow = -1;  // -1: never set
    int focusReturned = 0;
    std::vector<int16_t> chosen;

  private:
    std::unique_ptr<QWidget> area_;
    int16_t tracks_ = 0;
    TrackTable table_{};
};

// A key as the user presses it, delivered to `target`.
inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// Types `text` one character at a time, as keys.
inline void Type(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        PressKey(edit, Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
}
