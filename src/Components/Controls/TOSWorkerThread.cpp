#include "TOSWorkerThread.h"

#include "MainThread.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

#include <vector>

TOSWorkerThread::TOSWorkerThread(const QString &name, TOSWorkerThreadEventDesc *events, int eventCount,
                                 uint32_t timeoutMs, const TOSWorkerThreadEventDesc *startup,
                                 const TOSWorkerThreadEventDesc *shutdown, uint32_t tag)
    : m_name(name), WTD(events), m_eventCount(events ? std::max(eventCount, 0) : 0),
      m_timeout(eventCount > 1 ? kInfinite : timeoutMs), FStartupD(startup), FShutdownD(shutdown), m_tag(tag)
{
    m_thread = std::thread([this] { Execute(); });
}

TOSWorkerThread::~TOSWorkerThread()
{
    // Only setting the flag would leave a thread that waits without time-out waiting forever.
    TerminateAndWake();
    WaitFor();
}

void TOSWorkerThread::TerminateAndWake()
{
    m_terminated.store(true);
    SignalAll();
}

void TOSWorkerThread::SignalAll()
{
    for (int i = 0; i < m_eventCount; ++i)
        if (WTD[i].Event)
            WTD[i].Event->set();
}

void TOSWorkerThread::WaitFor()
{
    platform::MainThread::joinServing(m_thread, m_finished);
}

void TOSWorkerThread::RunHook(const TOSWorkerThreadEventDesc *hook, const char *syncText, const char *directText)
{
    if (!hook || !hook->EventMethod)
        return;
    if (hook->Synchronize)
        QuorGuardedCall(__FILE__, "TOSWorkerThread::Execute", __LINE__, syncText,
                        [&] { platform::MainThread::synchronize(hook->EventMethod); });
    else
        QuorGuardedCall(__FILE__, "TOSWorkerThread::Execute", __LINE__, directText, [&] { hook->EventMethod(); });
}

void TOSWorkerThread::Execute()
{
    ControlsTrace::NameThread(m_name);
    std::vector<platform::Event *> handles;
    for (int i = 0; i < m_eventCount; ++i)
        handles.push_back(WTD[i].Event);

    try {
        RunHook(FStartupD, "Synchronize(FStartupD->EventMethod)", "FStartupD->EventMethod()");
        ControlsTrace::Print(0x8004, u"TOSWorkerThread this(0x%08X): - start %s-loop, tag(0x%08x) eventcount(%i)",
                             this, m_name, m_tag, m_eventCount);
        const auto timeout = m_timeout == kInfinite ? platform::kInfinite : std::chrono::milliseconds(m_timeout);
        while (!m_terminated.load()) {
            int index = handles.empty() ? platform::kWaitFailed : platform::waitAny(handles, timeout);
            if (m_terminated.load())
                break;
            if (index == platform::kWaitTimeout)
                index = 0;
            if (index < 0 || index >= m_eventCount) {
                if (handles.empty())
                    break; // nothing to wait for: a wait would fail at once for ever
                continue;
            }
            WTD[index].Event->reset();
            if (WTD[index].EventMethod && !m_terminated.load()) {
                if (WTD[index].Synchronize)
                    QuorGuardedCall(__FILE__, "TOSWorkerThread::Execute", __LINE__,
                                    "Synchronize(WTD[EventIndex].EventMethod)",
                                    [&] { platform::MainThread::synchronize(WTD[index].EventMethod); });
                else
                    QuorGuardedCall(__FILE__, "TOSWorkerThread::Execute", __LINE__, "WTD[EventIndex].EventMethod()",
                                    [&] { WTD[index].EventMethod(); });
            }
        }
    } catch (...) {
        ControlsTrace::Print(0x8001, u"TOSWorkerThread::Exec/Loop - Exception occurred, this(0x%08X) %s/tag(0x%08x)!",
                             this, m_name, m_tag);
    }

    try {
        ControlsTrace::Print(0x8004, u"TOSWorkerThread this(0x%08X): - stopped loop, tag(0x%08x)", this, m_tag);
        RunHook(FShutdownD, "Synchronize(FShutdownD->EventMethod)", "FShutdownD->EventMethod()");
        SignalAll();
    } catch (...) {
        ControlsTrace::Print(0x8001,
                             u"TOSWorkerThread::Exec/Leave - Exception occurred, this(0x%08X) %s/tag(0x%08x)!", this,
                             m_name, m_tag);
    }
    ControlsTrace::Print(0x8004, u"TOSWorkerThread this(0x%08X): - leave threadproc, tag(0x%08x)", this, m_tag);
    m_finished.set();
}
