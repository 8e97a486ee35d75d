#pragma once
// The one handler every failed assertion reaches. It logs message, file,
// function, line and condition to the debugger output and the dump file, then
// acts by its kind.

#include <QString>

#include "Exception.h"

// Kinds of AssertHandler.
enum TQuorAssertKind : int {
    akReport = 0, // report only
    akBreak = 1,  // break into an attached debugger, otherwise throw the text
    akShow = 2,   // add the call stack and show the text (throw on other threads)
};

// Thrown by a failed assertion; its message is the composed report text.
class EQuorAssertion : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

// "\n\nAssertion failed:\n" with the message (when given), file, function,
// line and condition.
QString ComposeAssertText(const char *file, const char *function, int line, const char *condition,
                          const char *message);

void AssertHandler(const char *file, const char *function, int line, const char *condition, const char *message,
                   int kind);

// True while a debugger traces the process.
bool QuorDebuggerAttached();

#define QUOR_ASSERT(cond, message)                                                              \
    do {                                                                                        \
        if (!(cond))                                                                            \
            AssertHandler(__FILE__, __func__, __LINE__, #cond, message, akBreak);               \
    } while (false)
