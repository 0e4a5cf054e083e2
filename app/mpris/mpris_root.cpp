/*
 * Passes the desktop's Raise and Quit calls on to MprisService.
 */
#include "app/mpris/mpris_root.h"

#include "app/mpris/mpris_service.h"

MprisRoot::MprisRoot(QObject* exported, MprisService& service)
    : QDBusAbstractAdaptor(exported), service_(service) {}

void MprisRoot::Raise() {
    service_.Raise();
}

void MprisRoot::Quit() {
    service_.Quit();
}
