#pragma once
// A guarded scope of an event handler: what escapes the call is logged with the scope's text,
// position and call stack and handed to the application's one exception report, so that no
// exception crosses the event loop. Main thread only.
#include <QString>

#include <functional>

class QObject;

// True when the call returned; false when something escaped it (reported).
bool RunGuardedScope(QObject* sender, const char* file, const char* function, int line, const char* text,
                     const std::function<void()>& call);
