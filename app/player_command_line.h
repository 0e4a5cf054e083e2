#pragma once
// The player's command line: --help, --version and the "/NC" switch that skips the driver check.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

class QApplication;

class PlayerCommandLine {
  public:
    PlayerCommandLine();

    // Before any window: prints the help or the version and ends the program when one is asked
    // for, so that both work where there is no display to connect to.
    void AnswerHelpAndVersion(int argc, char** argv);

    // Once the application has taken its own options (-platform, -style, ...): ends the program
    // with exit status 1 and a message at an unknown option; otherwise the arguments the player
    // reads.
    QStringList Arguments(const QApplication& application);

  private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
};
