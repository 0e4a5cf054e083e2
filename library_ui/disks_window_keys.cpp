// The disks window's keyboard: the current row and what the keys do with it.
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "library/library.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disks_window.h"
#include "library_ui/disks_window_accessible.h"
#include "library_ui/disks_window_host.h"
#include "library_ui/record_text.h"
#include "library_ui/yes_no_dialog.h"

namespace {

constexpr int kDeleteQuestionX = 10;

}  // namespace

bool DisksWindow::FocusCueShown() const {
    return keyboardUsed_ && hasFocus();
}

void DisksWindow::SetCurrentRow(int32_t row) {
    MakeCurrent(row, true);
}

// The rows in full view are max(P, 1) to P + rowsShown - 1: at the top the header takes line 0.
void DisksWindow::MakeCurrent(int32_t row, bool scrollIntoView) {
    if (rowCount_ == 0) {
        return;
    }
    row = std::clamp<int32_t>(row, 1, rowCount_);
    if (scrollIntoView) {
        const int p = VerticalPosition();
        if (row < std::max(p, 1)) {
            ScrollTo(row);
        } else if (row > p + rowsShown_ - 1) {
            ScrollTo(row - rowsShown_ + 1);
        }
    }
    if (row == currentRow_) {
        return;
    }
    currentRow_ = row;
    if (keyboardUsed_) {
        update();
    }
    AnnounceCurrentRow();
    host_.CurrentRowChanged();
}

void DisksWindow::AnnounceCurrentRow() {
    DisksWindowCurrentRowChanged(this);
}

void DisksWindow::focusInEvent(QFocusEvent* event) {
    // Reached by the keyboard: the focus is shown at once, as it is after a key.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        keyboardUsed_ = true;
    }
    update();
    QWidget::focusInEvent(event);
    AnnounceCurrentRow();
}

void DisksWindow::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// Up, Down, Page Up, Page Down, Home and End move the current row (with Ctrl, Home, End and the
// pages go to the first and the last disc); Right and Left scroll sideways.
bool DisksWindow::MoveByKey(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Down:
            SetCurrentRow(currentRow_ + 1);
            return true;
        case Qt::Key_Up:
            if (currentRow_ == 1) {
                ScrollTo(VerticalPosition() - 1);  // back up to the header
            }
            SetCurrentRow(currentRow_ - 1);
            return true;
        case Qt::Key_PageDown:
            if (ctrl) {
                SetCurrentRow(rowCount_);
                ScrollTo(VerticalRange());
            } else {
                ScrollTo(VerticalPosition() + kPageRows);
                SetCurrentRow(currentRow_ + kPageRows);
            }
            return true;
        case Qt::Key_PageUp:
            if (ctrl) {
                ScrollTo(0);
                SetCurrentRow(1);
            } else {
                ScrollTo(VerticalPosition() - kPageRows);
                SetCurrentRow(currentRow_ - kPageRows);
            }
            return true;
        case Qt::Key_Home:
            ScrollTo(0);
            SetCurrentRow(1);
            return true;
        case Qt::Key_End:
            SetCurrentRow(rowCount_);
            ScrollTo(VerticalRange());
            return true;
        case Qt::Key_Right:
            ScrollHorizontallyTo(HorizontalPosition() + (ctrl ? kPageUnits : 1));
            return true;
        case Qt::Key_Left:
            ScrollHorizontallyTo(HorizontalPosition() - (ctrl ? kPageUnits : 1));
            return true;
        default:
            return false;
    }
}

void DisksWindow::keyPressEvent(QKeyEvent* event) {
    const bool wasShown = FocusCueShown();
    keyboardUsed_ = true;
    if (MoveByKey(event)) {
        typeAhead_.Reset();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenRecord(RecordOfRow(currentRow_));
    } else if (event->key() == Qt::Key_Delete) {
        DeleteCurrentDisc();
        return;  // the window may be gone
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        TypeAhead(event->text());
    } else {
        QWidget::keyPressEvent(event);
    }
    if (!wasShown && FocusCueShown()) {
        update();
    }
}

void DisksWindow::TypeAhead(const QString& text) {
    const std::string& typed = typeAhead_.Type(text.toStdString());
    const std::optional<int32_t> row =
        FirstRowStartingWith(rows_, host_.SortOrder(), FilterCategory(), typed);
    if (row) {
        SetCurrentRow(*row);
    }
}

// The one way the edit dialog opens, by a double-click on the disc's row or by Enter; a dialog
// already open only comes forward. Whatever it saved, the rows are counted again when it closes
// (a disc saved into another category leaves a filtered list).
void DisksWindow::OpenRecord(int32_t recordNumber) {
    if (recordNumber == 0) {
        return;
    }
    if (editDialog_) {
        editDialog_->raise();
        editDialog_->activateWindow();
        editDialog_->setFocus();
        return;
    }
    editDialog_ = new DiskEditDialog(this, buffer_, recordNumber, Lists(), host_);
    connect(editDialog_, &QDialog::finished, this, &DisksWindow::Recount);
    editDialog_->show();
}

// As the disk edit dialog's Delete does: asked, and on Yes the disc goes; the player rebuilds
// the window at its next tick. The player's timer runs while the question is up and may close
// this window meanwhile.
void DisksWindow::DeleteCurrentDisc() {
    const int32_t recordNumber = RecordOfRow(currentRow_);
    DiscRecord record;
    if (recordNumber == 0 || !LibraryReadDisc(recordNumber, record)) {
        return;
    }
    const QPointer<DisksWindow> self(this);
    const QPointer<YesNoDialog> question(new YesNoDialog(
        this, QStringLiteral("Are you sure you want to delete this disk?"), kDeleteQuestionX));
    question->exec();
    delete question.data();
    if (self.isNull() || !yesAnswer) {
        return;
    }
    yesAnswer = false;
    DisksWindowHost& host = host_;
    LibraryDeleteDisc(record, recordNumber);
    host.DiscDeleted();
}
