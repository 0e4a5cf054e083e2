/*
 * Both timers fire only while an event loop runs, such as the one inside the modal window's
 * exec().
 */
#include "support/modal_driver.h"

#include <QApplication>

ModalDriver::ModalDriver(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !acted_) {
            // Set before acting, so that a tick inside a loop the action starts cannot act a
            // second time.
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
