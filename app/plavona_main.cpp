// Plavona: one copy per user, one player window, the message loop.
#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include "app/first_instance.h"
#include "app/mpris/mpris_service.h"
#include "app/panel_pictures.h"
#include "app/player_command_line.h"
#include "app/player_window.h"
#include "lookup/program_lookup.h"
#include "platform/single_instance.h"
#include "resources/resource_pictures.h"

int main(int argc, char** argv) {
    PlayerCommandLine commandLine;
    commandLine.AnswerHelpAndVersion(argc, argv);
    QApplication application(argc, argv);
    const QStringList arguments = commandLine.Arguments(application);
    application.setWindowIcon(QIcon(LoadIconResource(QStringLiteral("1CDPLAYER"))));

    SingleInstance instance;
    if (!IsFirstInstance(instance)) {
        // The person meant to reach the player: bring the one that runs to the front.
        RaiseRunningPlayer(QDBusConnection::sessionBus());
        return 0;
    }

    PlayerParts parts;
    parts.lookup = MakeProgramLookup();
    PlayerWindow window(std::move(parts), arguments);
    window.show();
    if (const int exitCode = window.Setup(); exitCode != 0) {
        return exitCode;
    }
    const MprisService mediaControls(window, QDBusConnection::sessionBus());
#ifndef QT_NO_SESSIONMANAGER
    // The session ending closes the player as its close box does, questions first (an open disk
    // edit dialog's, then the disc texts'); a Cancel there asks the session to wait.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager& manager) {
                         if (!manager.allowsInteraction()) {
                             return;
                         }
                         const bool closed = window.close();
                         manager.release();
                         if (!closed) {
                             manager.cancel();
                         }
                     });
#endif
    return QApplication::exec();
}
