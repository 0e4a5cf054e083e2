#pragma once
// Drives a real modal window from inside its own event loop: a short repeating timer looks for
// the active modal widget and hands it to `act`; a watchdog closes any modal widget after a few
// seconds so that a test can never hang.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalDriver {
  public:
    explicit ModalDriver(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !acted_) {
                acted_ = true;
                act_(modal);
            }
        });
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        poll_.start(10);
        watchdog_.start(5000);
    }
    bool acted() const { return acted_; }

  private:
    std::function<void(QWidget*)> act_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
};
