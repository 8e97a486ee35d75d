#pragma once
// The communication server's program entry: the way of running (server,
// automation start, registration, options process) by the command line, the
// one instance per user, the main window and the message loop.

#include <QStringList>

class QApplication;

// The program's exit code; the arguments are those after the program path.
int KestraMain(QApplication &app, const QStringList &arguments);

// The process's exit code: 0 at start; only the options forms change it, in the options process.
int &KestraExitCode();
