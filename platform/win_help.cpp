#include "platform/win_help.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <utility>

#include "platform/help_viewer.h"

// The help file is a resource of this library; a static library's resources must be
// registered by name or the linker leaves them out.
static void RegisterHelpResource() {
    Q_INIT_RESOURCE(plavona_help);
}

namespace {

HelpScript* activeScript = nullptr;
QPointer<HelpViewer> viewer;

const QString kHelpFileUrl = QStringLiteral("qrc:/help/plavona_help.html");

// The help files the program knows; only the player's own.
QString HelpFileUrl(const QString& file) {
    // Callers name the file as the player always has, in any case and possibly with a folder.
    const QString name = QFileInfo(QString(file).replace('\\', '/')).fileName();
    return name.compare(QStringLiteral("PLAVONA.HLP"), Qt::CaseInsensitive) == 0 ? kHelpFileUrl
                                                                                 : QString();
}

HelpViewer* EnsureViewer() {
    if (!viewer) {
        RegisterHelpResource();
        viewer = new HelpViewer();
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QObject::deleteLater);
    }
    return viewer;
}

}  // namespace

HelpViewer* OpenHelpViewer() {
    return viewer;
}

bool WinHelp(QWidget* owner, const QString& file, unsigned command, unsigned long data) {
    if (activeScript != nullptr) {
        activeScript->calls.push_back({owner != nullptr, file, command, data});
        return true;
    }
    if (command == HELP_QUIT) {
        if (viewer) {
            viewer->close();
        }
        return true;
    }
    QString topic;
    switch (command) {
        case HELP_CONTEXT:
            topic = QStringLiteral("context%1").arg(data);
            break;
        case HELP_INDEX:
            topic = QStringLiteral("index");
            break;
        case HELP_HELPONHELP:
            topic = QStringLiteral("helponhelp");
            break;
        default:
            return false;
    }
    HelpViewer* window = EnsureViewer();
    const QString url = HelpFileUrl(file);
    const bool shown = window->ShowTopic(url.isEmpty() ? file : url, topic);
    window->show();
    window->raise();
    window->activateWindow();
    return shown;
}

HelpScript::HelpScript() : previous_(std::exchange(activeScript, this)) {}

HelpScript::~HelpScript() {
    activeScript = previous_;
}
