// Call tracing of the trace-message engine: per-thread call stacks, their
// lines and the dump of all stacks.

#include "TQuorInfoFormatter.h"

namespace Quorinfo_ns {

namespace {
constexpr std::int64_t kLongCallMs = 200;
constexpr std::uint32_t kLongCallId = 0x10003;
constexpr std::uint32_t kStackDumpId = 0x101;
} // namespace

void TQuorInfoFormatter::EnterFunction(const char16_t *name)
{
    if (!(m_mask & kCallTraceCategory))
        return;
    std::lock_guard msg(m_msgLock);
    TQuorThreadStack &stack = StackOfCallingThread();
    const std::uint32_t old = stack.Depth++;
    if (old >= m_callTraceDepth)
        return; // counted, not recorded: the indent stops growing here
    stack.Items.push_back({name, m_clock->Counter()});
    if ((m_mask & 0xFF) >= 5)
        WriteText(m_mask, LinePrefix(u"STACK", u'>') + u' ' + QString::fromUtf16(name ? name : u""));
}

void TQuorInfoFormatter::LeaveFunction()
{
    if (!(m_mask & kCallTraceCategory))
        return;
    std::lock_guard msg(m_msgLock);
    TQuorThreadStack &stack = StackOfCallingThread();
    // A scope opened before call tracing was on has nothing to close.
    if (stack.Depth == 0)
        return;
    const std::uint32_t old = stack.Depth--;
    if (old > m_callTraceDepth || stack.Items.empty())
        return;
    if ((m_mask & 0xFF) >= 5) {
        const TQuorStackItem &top = stack.Items.back();
        const std::int64_t elapsed = m_ticksPerMs ? (m_clock->Counter() - top.Counter) / m_ticksPerMs : 0;
        WriteText(m_mask, LinePrefix(u"STACK", u'<') + u' ' + QString::fromUtf16(top.Name ? top.Name : u"")
                              + QStringLiteral("  (%1ms)").arg(elapsed));
        if (elapsed >= kLongCallMs)
            Print(kLongCallId, u"!!!! LONG TERM call (%lli ms)", elapsed);
    }
    stack.Items.pop_back();
}

void TQuorInfoFormatter::ReportPossibleDeadLock()
{
    Print(kStackDumpId, u"Possible dead lock situation detected");
    DumpThreadStates();
}

void TQuorInfoFormatter::DumpThreadStates()
{
    Print(kStackDumpId, u"current thread states:");
    std::lock_guard msg(m_msgLock);
    const std::int64_t now = m_clock->Counter();
    for (const auto &[tid, stack] : m_callStacks) {
        if (stack.Items.empty())
            continue;
        QString line = platform::WideFormat::sprintf(u"ThreadID: %04x - ", tid % 65536);
        for (const TQuorStackItem &item : stack.Items) {
            const std::int64_t ms = m_ticksPerMs ? (now - item.Counter) / m_ticksPerMs : 0;
            line += QString::fromUtf16(item.Name ? item.Name : u"") + QStringLiteral("(%1ms) ->").arg(ms);
        }
        Print(kStackDumpId, u"%s", line);
    }
}

} // namespace Quorinfo_ns
