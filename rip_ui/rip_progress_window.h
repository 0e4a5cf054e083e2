#pragma once
// The progress of a rip: which track is being saved, how far the disc is, a bar and "&Cancel".
// The rip runs on a thread of its own, so the player keeps playing and answering; the window
// hears of its progress through queued calls. At the end it shows the AccurateRip verdict of
// each track in the window, tells the person what happened (saved, cancelled, or why it failed)
// and closes. Closing it, or the player, cancels the rip
// and waits for it to stop between two reads.
#include <QDialog>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "rip/rip_engine.h"

class QLabel;
class QProgressBar;
class QPushButton;

class RipProgressWindow : public QDialog {
    Q_OBJECT

  public:
    // Starts the rip of `source` at once.
    RipProgressWindow(QWidget* parent, std::unique_ptr<RipSource> source, RipRequest request);
    ~RipProgressWindow() override;

    QLabel* TrackText() const { return trackText_; }
    QLabel* PercentText() const { return percentText_; }
    // The verdict lines and "Accurate: N of M tracks"; hidden until a verified rip ends.
    QLabel* VerdictLines() const { return verdictText_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    bool Running() const { return !result_.has_value(); }
    // After the end: what the rip did.
    const std::optional<RipResult>& Result() const { return result_; }

  signals:
    // The rip ended and its message was shown.
    void ripEnded();

  protected:
    void reject() override;  // Esc and the window's close box cancel as "&Cancel" does

  private:
    void ShowProgress(const RipProgress& progress);
    void Finish(RipResult result);
    void Cancel();

    std::unique_ptr<RipSource> source_;
    RipRequest request_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
    std::optional<RipResult> result_;
    QLabel* trackText_ = nullptr;
    QLabel* percentText_ = nullptr;
    QLabel* verdictText_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
