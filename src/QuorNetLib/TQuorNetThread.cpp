/*
 * Runs the two loops that drive a socket: one waits for network events and write signals, the
 * other for frames left to process, and both call back into the TQuorCommBase they were given.
 * Each derived constructor starts its loop through Start, and each derived destructor sets the
 * stop flag and joins. The flag is looked at before and after each wait, so a thread that is
 * waiting ends only once its wait returns.
 */
#include "TQuorNetThread.h"

#include "NetLog.h"
#include "TQuorCommBase.h"
#include "TQuorExceptionStruct.h"
#include "ThreadName.h"

#include <future>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quornetlib_ns {

TQuorSocketThread::TQuorSocketThread(TQuorCommBase *socket) : FCommBase(socket) {}

TQuorSocketThread::~TQuorSocketThread()
{
    Join();
}

void TQuorSocketThread::Start()
{
    // The lambda holds this promise by reference, so Start must not return before it is set.
    // Waiting for it also makes the thread id known when the constructor returns.
    std::promise<int> started;
    std::future<int> tid = started.get_future();
    m_thread = std::thread([this, &started] {
        m_tid = int(::syscall(SYS_gettid));
        started.set_value(m_tid);
        Execute();
    });
    tid.wait();
}

void TQuorSocketThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

TQuorNetThread::TQuorNetThread(TQuorCommBase *socket) : TQuorSocketThread(socket)
{
    // Started here and not in the base constructor, where the virtual Execute is not yet this
    // class's.
    Start();
}

TQuorNetThread::~TQuorNetThread()
{
    Terminate();
    Join();
    netlog::Log(nmDebug, u"0x%08x::TQuorNetThread::~TQuorNetThread - deleted", this);
}

void TQuorNetThread::CancelPending()
{
    // Sends are never left in flight inside the system here: a frame is either taken whole by
    // the socket or stays queued, so there is nothing to cancel.
    if (FCommBase->Handle() >= 0)
        netlog::Log(nmDebug, u"QuorNetThread::Canceling pending overlappedIO..");
}

void TQuorNetThread::Execute()
{
    platform::ThreadName::set(QStringLiteral("QUOR_NETCOM"));
    netlog::Log(nmDebug, u"0x%08x::QuorNetThread::Execute - enter", this);
    try {
        while (!Terminated()) {
            const TQuorCommBase::TNetWait w = FCommBase->WaitNetEvents();
            // A stop seen after the wait drops the events that came with it.
            if (Terminated()) {
                CancelPending();
                break;
            }
            if (w.SocketEvents)
                FCommBase->HandleSocketEvents(w.SocketEvents, w.Generation);
            if (w.Write)
                QuorGuardedCall(__FILE__, "QuorNetThread::Execute", __LINE__, "FCommBase->DoOnWrite()",
                                [this] { FCommBase->DoOnWrite(); });
        }
    } catch (...) {
        // An exception that gets this far has left the loop, so the thread ends after the report.
        FCommBase->DoOnError(1);
    }
    netlog::Log(nmDebug, u"0x%08x::QuorNetThread::Execute - exit", this);
}

TQuorNetProcessThread::TQuorNetProcessThread(TQuorCommBase *socket) : TQuorSocketThread(socket)
{
    Start();
}

TQuorNetProcessThread::~TQuorNetProcessThread()
{
    Terminate();
    Join();
    netlog::Log(nmDebug, u"0x%08x::TQuorNetProcessThread::~TQuorNetProcessThread - deleted", this);
}

void TQuorNetProcessThread::Execute()
{
    platform::ThreadName::set(QStringLiteral("QUOR_NET_PROCESS"));
    netlog::Log(nmDebug, u"0x%08x::TQuorNetProcessThread::Execute - enter", this);
    try {
        while (!Terminated()) {
            FCommBase->WaitProcessEvent();
            if (Terminated())
                break;
            QuorGuardedCall(__FILE__, "TQuorNetProcessThread::Execute", __LINE__, "FCommBase->DoOnProcess()",
                            [this] { FCommBase->DoOnProcess(); });
        }
    } catch (...) {
        FCommBase->DoOnError(1);
    }
    netlog::Log(nmDebug, u"0x%08x::TQuorNetProcessThread::Execute - exit", this);
}

} // namespace Quornetlib_ns
