/*
 * Turns a failed assertion into one text and records it before choosing a reaction, so the record
 * is made even when a trap or an exception follows. The same text then serves the exception or the
 * display. Control can come back to the caller after a plain report or a display.
 */
#include "AssertHandler.h"

#include "Debugger.h"

#include "MainThread.h"
#include "QuorDebug.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <QFile>

#include <csignal>
#include <cstdio>

namespace {
constexpr std::uint32_t kAssertMessageId = 0x20000000; // message kind 1, warning
} // namespace

bool QuorDebuggerAttached()
{
    return platform::DebuggerAttached();
}

QString ComposeAssertText(const char *file, const char *function, int line, const char *condition,
                          const char *message)
{
    QString text = QStringLiteral("\n\nAssertion failed:\n");
    // A null message drops its whole paragraph; a null file, function or condition keeps its label
    // with an empty value.
    if (message)
        text += platform::WideFormat::sprintf(u"\nMessage: %s\n\n", message);
    text += platform::WideFormat::sprintf(u"File: %s\n", file ? file : "");
    text += platform::WideFormat::sprintf(u"Function: %s\n", function ? function : "");
    text += platform::WideFormat::sprintf(u"Line: %d\n", line);
    text += platform::WideFormat::sprintf(u"Condition: %s\n\n", condition ? condition : "");
    return text;
}

void AssertHandler(const char *file, const char *function, int line, const char *condition, const char *message,
                   int kind)
{
    QString text = ComposeAssertText(file, function, line, condition, message);
    platform::DebugOutput(text);
    auto &engine = Quorinfo_ns::QuorInfo();
    engine.WriteDumpText(text);

    if (kind == akBreak) {
        if (QuorDebuggerAttached()) {
            // When the debugger resumes, the return lets the caller run on past the failed
            // condition.
            std::raise(SIGTRAP);
            return;
        }
        throw EQuorAssertion(text);
    }
    // Unknown kinds also end here, as report only.
    if (kind != akShow)
        return;

    // Added after the logging above, so the stack reaches only the exception or the display.
    QString stack;
    QuorDebug_GetStackDump(stack, 0, true);
    text += platform::WideFormat::sprintf(u"Stack: \n\n%s\n", stack);
    if (!platform::MainThread::isCurrent())
        throw EQuorAssertion(text);
    if (Quorinfo_ns::InfoFormatterReady) {
        engine.ShowMsg(kAssertMessageId, text, QStringLiteral("O"));
        return;
    }
    // Fallback while the formatter is not ready: the presenter's box, or stderr when none is set.
    const Quorinfo_ns::TQuorMessagePresenter presenter = Quorinfo_ns::MessagePresenter();
    if (presenter.ShowSimpleBox)
        presenter.ShowSimpleBox(QStringLiteral("Assertion failed"), text);
    else
        std::fputs(text.toLocal8Bit().constData(), stderr);
}
