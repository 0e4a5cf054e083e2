#pragma once
// Starting another program from a command line, the way the player starts the user's tools. No
// shell ever sees the line: it is split into the program and its arguments (blanks separate them,
// double quotes group them), so that characters such as ";", "|" or "$" reach the program as
// they stand. A line that as a whole names a program file (a path with blanks, as the file dialog
// returns it) starts that program without arguments.
#include <QString>

// Results of 32 and below are failures, as the callers test them.
constexpr unsigned kWinExecFileNotFound = 2;
constexpr unsigned kWinExecStarted = 33;

// Starts the program detached from the player; kWinExecStarted when it was started,
// kWinExecFileNotFound when the line names no program that could be started.
unsigned WinExec(const QString& commandLine);
