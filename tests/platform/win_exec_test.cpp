// Starting a tool's command line without a shell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/win_exec.h"

namespace {

// The started program runs on its own; wait (a few seconds at most) for what it leaves behind.
bool AppearsSoon(const QString& path) {
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

TEST(WinExec, ProgramsThatCannotStartGiveAFailureNumber) {
    for (const char* line : {"", "   ", "/no/such/program", "/no/such/program --flag",
                             "/etc/passwd", "\"unterminated"}) {
        EXPECT_LE(WinExec(QString::fromLatin1(line)), 32u) << line;
    }
    EXPECT_GT(WinExec(QStringLiteral("/bin/true")), 32u);
}

TEST(WinExec, ArgumentsReachTheProgramAsTheyStandWithoutAShell) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    // A shell would run two commands and expand the variable.
    ASSERT_GT(WinExec("touch \"" + dir + "/a b\" " + dir + "/c;touch " + dir + "/$HOME"), 32u);
    EXPECT_TRUE(AppearsSoon(dir + "/$HOME"));
    EXPECT_TRUE(AppearsSoon(dir + "/a b"));
    EXPECT_TRUE(AppearsSoon(dir + "/c;touch"));
    EXPECT_FALSE(QFile::exists(dir + "/c"));
}

TEST(WinExec, ALineNamingAProgramWithBlanksInItsPathStartsIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.path() + "/my tools/mark";
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/my tools"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\ntouch '" + folder.path() + "/ran'\n").toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    ASSERT_GT(WinExec(program), 32u);
    EXPECT_TRUE(AppearsSoon(folder.path() + "/ran"));
}

}  // namespace
