#include "app/player_command_line.h"

#include <QApplication>
#include <QCoreApplication>

PlayerCommandLine::PlayerCommandLine()
    : help_({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Show this help and exit.")),
      version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Show the version and exit.")) {
    QCoreApplication::setApplicationName(QStringLiteral("Plavona"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLAVONA_VERSION));
    parser_.setApplicationDescription(
        QStringLiteral("Plays audio CDs and keeps a library of your discs."));
    // Qt's own options are single-dash words (-platform, -reverse): read as letters, -reverse
    // would hold -v.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(help_);
    parser_.addOption(version_);
    parser_.addPositionalArgument(QStringLiteral("/NC"),
                                  QStringLiteral("Start without checking for a CD audio driver "
                                                 "in SYSTEM.INI."),
                                  QStringLiteral("[/NC]"));
}

void PlayerCommandLine::AnswerHelpAndVersion(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Unknown options are refused later, when the application has taken out its own.
    parser_.parse(arguments);
    if (!parser_.isSet(help_) && !parser_.isSet(version_)) {
        return;
    }
    // Both print through the core application, which needs no display.
    const QCoreApplication core(argc, argv);
    if (parser_.isSet(help_)) {
        parser_.showHelp(0);
    }
    parser_.showVersion();
}

QStringList PlayerCommandLine::Arguments(const QApplication& application) {
    parser_.process(application);
    return parser_.positionalArguments();
}
