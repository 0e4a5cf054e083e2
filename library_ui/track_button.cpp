/*
 * A song row's track button that reports clicks and Tab keys to its SongListWindow along with its
 * own track. The list then decides what plays and which button takes the focus next.
 */
#include "library_ui/track_button.h"

#include <QKeyEvent>

#include "library_ui/song_list_window.h"

TrackButton::TrackButton(int track, SongListWindow* list, QWidget* parent)
    : QPushButton(QString::number(track), parent), track_(track), list_(list) {
    setAccessibleName(QString::number(track));
    connect(this, &QPushButton::clicked, this, [this] { list_->TrackChosen(track_); });
}

// Tab is taken before Qt moves the focus through the whole window.
bool TrackButton::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both forms of Shift+Tab, Backtab or Tab with Shift, step back; this test must come
        // before the plain Tab test below.
        if (key->key() == Qt::Key_Backtab ||
            (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) != 0)) {
            list_->MoveButtonFocus(track_, -1);
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            list_->MoveButtonFocus(track_, +1);
            return true;
        }
    }
    return QPushButton::event(event);
}
