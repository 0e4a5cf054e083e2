// Plavona: one copy per user, one player window, the message loop.
#include <QApplication>
#include <QIcon>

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
    return QApplication::exec();
}
