/*
 * A song row's title edit that catches keys in event() and turns them into calls on its
 * SongListWindow. Each call passes the edit's own track, so the list can find the neighbouring
 * row. All other events go on to QLineEdit.
 */
#include "library_ui/song_title_edit.h"

#include <QKeyEvent>

#include "library_ui/record_text.h"
#include "library_ui/song_list_window.h"

SongTitleEdit::SongTitleEdit(int track, SongListWindow* list, QWidget* parent)
    : QLineEdit(parent), track_(track), list_(list) {
    LimitToCharacters(this, kMaxCharacters);
    setAccessibleName(QStringLiteral("Song title %1").arg(track));
}

// Handled in event() because Qt takes Tab for its own focus chain before keyPressEvent.
bool SongTitleEdit::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QLineEdit::event(event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    switch (key->key()) {
        case Qt::Key_Tab:
            list_->MoveEditFocus(track_, shift ? -1 : +1, true);
            return true;
        // Shift+Tab can come as Key_Backtab or as Key_Tab with Shift; both forms step back one
        // row.
        case Qt::Key_Backtab:
            list_->MoveEditFocus(track_, -1, true);
            return true;
        case Qt::Key_Up:
            list_->MoveEditFocus(track_, -1);
            return true;
        case Qt::Key_Down:
            // Shift+Down steps back one row, as Up does.
            list_->MoveEditFocus(track_, shift ? -1 : +1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            list_->EditDone();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Returning true uses up Page Up and Page Down, so QLineEdit never sees them.
            return true;
        default:
            return QLineEdit::event(event);
    }
}
