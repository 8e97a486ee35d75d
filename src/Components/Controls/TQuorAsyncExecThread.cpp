#include "TQuorAsyncExecThread.h"

#include "MainThread.h"
#include "StackWalker.h"
#include "TQuorAsynchExecBase.h"
#include "ThreadPriority.h"
#include "TQuorExceptionStruct.h"
#include "ThreadTrace.h"

namespace {

// Task priority 0 asks for the background mode, 1..31 for the levels -15..15; others change nothing.
void applyTaskPriority(int p)
{
    bool ok = true;
    if (p == 0)
        ok = platform::ThreadPriority::setCurrentBackground();
    else if (p >= 1 && p <= 31)
        ok = platform::ThreadPriority::setCurrentLevel(p - 16);
    if (!ok)
        ControlsTrace::Print(0x10003, u"TQuorAsyncExecThread - thread priority(%i) not applied", p);
}

} // namespace

TQuorAsyncExecThread::TQuorAsyncExecThread(TQuorAsynchExecBase *executor) : FAE(executor)
{
    m_thread = std::thread([this] { Execute(); });
}

TQuorAsyncExecThread::~TQuorAsyncExecThread()
{
    WaitFor();
}

void TQuorAsyncExecThread::WaitFor()
{
    // The thread may be waiting for the main thread (a message shown from it): serve it meanwhile.
    platform::MainThread::joinServing(m_thread, m_finished);
}

void TQuorAsyncExecThread::Execute()
{
    struct Finished
    {
        platform::Event &event;
        ~Finished() { event.set(); }
    } finished{m_finished};
    ControlsTrace::NameThread(QString::fromLocal8Bit(FAE->DisplayName()));
    m_tid.store(platform::StackWalker::currentThreadId());
    const int p = FAE->GetPriority();
    if (p >= 0 && p <= 31)
        applyTaskPriority(p);
    try {
        QuorGuardedCall(__FILE__, "TQuorAsyncExecThread::Execute", __LINE__, "FAE->ExecLoop()", [this] { FAE->ExecLoop(); });
    } catch (...) {
        // Reported by the guarded call; the thread ends.
    }
}
