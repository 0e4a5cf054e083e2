/*
 * Runs a rip on a worker thread and shows its progress in a non-modal window. The worker calls
 * RunRip with the shared cancel_ flag. Each progress report and the final result are posted back
 * to the window's thread as queued calls, so widgets are touched only there. Finish joins the
 * worker, fills result_ (which ends Running()), shows the outcome and closes. Cancel and reject
 * only set the flag; the destructor sets it and also waits for the thread.
 */
#include "rip_ui/rip_progress_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common_look/dialog_look.h"
#include "platform/message_box.h"

namespace {

QString TrackWords(const RipProgress& progress) {
    // Track 0 is the hidden track; otherwise, for example, track 5, file 5 of 12 gives "Saving
    // track 5 (5 of 12)".
    const QString which = progress.track == 0 ? QStringLiteral("the hidden track")
                                              : QStringLiteral("track %1").arg(progress.track);
    return QStringLiteral("Saving %1 (%2 of %3)").arg(which).arg(progress.file).arg(progress.files);
}

}  // namespace

RipProgressWindow::RipProgressWindow(QWidget* parent, std::unique_ptr<RipSource> source,
                                     RipRequest request)
    : QDialog(parent), source_(std::move(source)), request_(std::move(request)) {
    setWindowTitle(QStringLiteral("Saving Disc as Files"));
    setModal(false);
    auto* column = new QVBoxLayout(this);
    trackText_ = new QLabel(QStringLiteral("Reading the disc"), this);
    percentText_ = new QLabel(QStringLiteral("0%"), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QStringLiteral("Progress"));
    bar_->setMinimumWidth(300);
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    verdictText_ = new QLabel(this);
    verdictText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    verdictText_->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(trackText_, 1);
    row->addWidget(percentText_);
    column->addLayout(row);
    column->addWidget(bar_);
    column->addWidget(verdictText_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    column->addLayout(buttons);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { Cancel(); });
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);

    // Started last, once every widget the queued calls use exists; each queued lambda keeps its
    // own copy of the report for when it runs later.
    thread_ = std::thread([this] {
        RipResult result = RunRip(*source_, request_, cancel_, [this](const RipProgress& p) {
            QMetaObject::invokeMethod(
                this, [this, p] { ShowProgress(p); }, Qt::QueuedConnection);
        });
        // Held by shared_ptr so the queued lambda carries it by pointer and Finish can move it
        // out.
        auto shared = std::make_shared<RipResult>(std::move(result));
        QMetaObject::invokeMethod(
            this, [this, shared] { Finish(std::move(*shared)); }, Qt::QueuedConnection);
    });
}

RipProgressWindow::~RipProgressWindow() {
    // Stops the rip and waits, so the worker never outlives source_, request_ and cancel_.
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void RipProgressWindow::ShowProgress(const RipProgress& progress) {
    // Once the result is in, a late progress report changes nothing.
    if (!Running()) {
        return;
    }
    trackText_->setText(TrackWords(progress));
    percentText_->setText(QStringLiteral("%1%").arg(progress.percent));
    bar_->setValue(progress.percent);
}

void RipProgressWindow::Cancel() {
    cancel_ = true;
    cancelButton_->setEnabled(false);
    trackText_->setText(QStringLiteral("Stopping after the current read"));
}

void RipProgressWindow::reject() {
    if (Running()) {
        Cancel();
        return;  // the window closes when the rip has stopped
    }
    QDialog::reject();
}

void RipProgressWindow::Finish(RipResult result) {
    // The worker posts Finish as its last act, so joining here returns once that thread unwinds.
    if (thread_.joinable()) {
        thread_.join();
    }
    result_ = std::move(result);
    // A rip that did not save leaves the bar where it stopped.
    bar_->setValue(result_->outcome == RipOutcome::Saved ? 100 : bar_->value());
    const unsigned icon =
        result_->outcome == RipOutcome::Saved ? MB_ICONINFORMATION : MB_ICONEXCLAMATION;
    // The verdict of the AccurateRip database closes the account of the rip.
    std::string text = result_->message;
    if (result_->outcome == RipOutcome::Saved && request_.accurateRip) {
        text += "\n\n";
        if (!result_->accurateRipNote.empty()) {
            text += result_->accurateRipNote + "\n";
        }
        const std::string verdicts = VerdictText(result_->verdicts);
        text += verdicts;
        // Left in the window as well, where the person watched the tracks go by.
        verdictText_->setText(QString::fromStdString(verdicts).trimmed());
        verdictText_->show();
    }
    MessageBox(this, QString::fromStdString(text), QStringLiteral("Save Disc as Files"),
               MB_OK | icon);
    emit ripEnded();
    // The base reject is called directly; result_ is set by now, so the window closes.
    QDialog::reject();
}
