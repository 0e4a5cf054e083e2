/*
 * A line edit for the disk title pane, capped at 29 characters and drawn in its own colours. Tab,
 * Shift+Tab, Enter and Escape are handed to the pane instead of the usual focus chain.
 */
#include "library_ui/disk_title_edit.h"

#include <QKeyEvent>

#include "library_ui/disk_title_pane.h"
#include "library_ui/record_text.h"

DiskTitleEdit::DiskTitleEdit(DiskTitlePane* pane, QWidget* parent)
    : QLineEdit(parent), pane_(pane) {
    LimitToCharacters(this, kMaxCharacters);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(192, 192, 192));
    colours.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(colours);
}

// Handled in event() because Qt takes Tab for its own focus chain before keyPressEvent.
bool DiskTitleEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Only a plain Tab counts as forward; Backtab and Shift+Tab both go back.
                // Returning true keeps Qt from also moving the focus.
                pane_->SwitchEdit(
                    this, key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) == 0);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            // Escape, too, only returns the focus; the text typed so far stays in the edit.
            case Qt::Key_Escape:
                pane_->EditDone();
                return true;
            default:
                break;
        }
    }
    return QLineEdit::event(event);
}
