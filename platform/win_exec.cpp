/*
 * Splits a command line into a program and its arguments and starts it detached, with no shell
 * involved. The whole trimmed line is tried first as an executable file, so a path containing
 * blanks needs no quotes.
 */
#include "platform/win_exec.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

bool NamesProgramFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

}  // namespace

unsigned WinExec(const QString& commandLine) {
    const QString line = commandLine.trimmed();
    QString program;
    QStringList arguments;
    if (NamesProgramFile(line)) {
        program = line;
    } else {
        // A blank line splits into nothing and fails as file not found.
        arguments = QProcess::splitCommand(line);
        if (arguments.isEmpty()) {
            return kWinExecFileNotFound;
        }
        program = arguments.takeFirst();
    }
    return QProcess::startDetached(program, arguments) ? kWinExecStarted : kWinExecFileNotFound;
}
