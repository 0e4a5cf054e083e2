#pragma once
// Drives a real modal window from inside its own event loop: a short repeating timer looks for
// the active modal widget and hands it to `act`; a watchdog closes any modal widget after a few
// seconds so that a test can never hang.
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalDriver {
  public:
    explicit ModalDriver(std::function<void(QWidget*)> act);
    bool acted() const { return acted_; }

  private:
    std::function<void(QWidget*)> act_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
};
