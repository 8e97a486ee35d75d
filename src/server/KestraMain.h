#pragma once
// The communication server's program entry: the way of running (server,
// automation start, registration, options process) by the command line, the
// one instance per user, the main window and the message loop.

#include "TQuorCommunicationServer.h"

#include <QStringList>

#include <functional>

class QApplication;

// The program's exit code; the arguments are those after the program path. `adjust` (tests) changes
// the main window's environment before the window is made.
int KestraMain(QApplication &app, const QStringList &arguments,
               const std::function<void(TQuorCommunicationServer::TEnvironment &)> &adjust = {});

// The process's exit code: 0 at start; only the options forms change it, in the options process.
int &KestraExitCode();
