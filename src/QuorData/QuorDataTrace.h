#pragma once
// Trace ids of the data core and the one place where it hands texts to the
// process's trace-message engine and to the debugger output.
#include <QString>

#include <functional>
#include <typeinfo>

namespace Bo_ns {

enum : quint32 {
    bmError = 0x2002,     // data core, error
    bmWarning = 0x2003,   // data core, warning
    bmInfo = 0x2004,      // data core, information
    bmHeavyDebug = 0x2006 // data core, heavy debug
};

namespace internal {

// Sends an already formatted text as a trace message; nothing while no engine exists.
void Trace(quint32 id, const QString &text);
// True when a message of this id would be written or handed to the sink.
bool TraceWanted(quint32 id);
// Builds the text only when the message is wanted: for texts that cost more
// than the work they describe.
template <typename MakeText> void TraceBuilt(quint32 id, MakeText &&makeText)
{
    if (TraceWanted(id))
        Trace(id, makeText());
}
// Makes the engine write its pending lines to the log at once.
void FlushTrace();
// Also hands every trace text of the data core to a sink (tests watch the data
// core's messages through it); an empty function removes it.
void SetTraceSink(std::function<void(quint32 id, const QString &text)> sink);
// Writes a text to the debugger output.
void DebugOutput(const QString &text);
// Whether DebugOutput reaches anyone now (the sink, standard error or a debugger).
bool DebugOutputWanted();
// DebugOutput of a text that is built only when someone receives it.
template <typename MakeText> void DebugOutputBuilt(MakeText &&makeText)
{
    if (DebugOutputWanted())
        DebugOutput(makeText());
}
// The readable (demangled) name of a type, for diagnostics.
QString TypeName(const std::type_info &type);

} // namespace internal
} // namespace Bo_ns
