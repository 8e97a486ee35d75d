#include "QuorDataTrace.h"

#include "TQuorInfoFormatter.h"

#include <cstdio>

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
    Quorinfo_ns::QuorInfo().Print(id, u"%s", text);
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
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

} // namespace Bo_ns::internal
