/*
 * Passes the data core's texts to an optional sink first and then to the trace engine or the
 * debugger output. The sink is one function-local static shared by these functions, so setting it
 * affects later calls at once. The engine is touched only when its ready flag is set, so tracing
 * before that reaches just the sink.
 */
#include "QuorDataTrace.h"

#include "Debugger.h"
#include "TQuorInfoFormatter.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

namespace Bo_ns::internal {

namespace {

std::function<void(quint32, const QString &)> &traceSink()
{
    static std::function<void(quint32, const QString &)> sink;
    return sink;
}

} // namespace

void SetTraceSink(std::function<void(quint32 id, const QString &text)> sink)
{
    traceSink() = std::move(sink);
}

void Trace(quint32 id, const QString &text)
{
    if (traceSink())
        traceSink()(id, text);
    if (!Quorinfo_ns::InfoFormatterReady)
        return;
    // The text goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    Quorinfo_ns::QuorInfo().Print(id, u"%s", text);
}

bool TraceWanted(quint32 id)
{
    if (traceSink())
        return true;
    return Quorinfo_ns::InfoFormatterReady &&
           Quorinfo_ns::TQuorInfoFormatter::PassesFilter(id, Quorinfo_ns::QuorInfo().MessageLevel());
}

void FlushTrace()
{
    if (Quorinfo_ns::InfoFormatterReady)
        Quorinfo_ns::QuorInfo().FlushLog();
}

void DebugOutput(const QString &text)
{
    if (traceSink())
        traceSink()(0, text);
    platform::DebugOutput(text);
}

bool DebugOutputWanted()
{
    return traceSink() || platform::DebugOutputWanted();
}

QString TypeName(const std::type_info &type)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    // The demangler allocates its result with malloc; freeing null after a failure is harmless.
    std::free(demangled);
    return name;
}

} // namespace Bo_ns::internal
