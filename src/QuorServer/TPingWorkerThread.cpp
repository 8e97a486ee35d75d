#include "TPingWorkerThread.h"

#include "Event.h"
#include "NetLog.h"
#include "TBAutoLock.h"
#include "TPing.h"
#include "ThreadName.h"
#include "ThreadPriority.h"

#include <sys/syscall.h>
#include <unistd.h>

using namespace Quornetlib_ns;
using Quorutil_ns::TBAutoLock;

TPingWorkerThread::TPingWorkerThread(TPing *owner)
    : m_owner(owner), m_newRequest(std::make_unique<platform::Event>(platform::Event::Reset::Auto)),
      m_wake(std::make_unique<platform::Event>(platform::Event::Reset::Auto))
{
    netlog::Log(nmDebug, u"Create new TPingWorkerThread");
    m_thread = std::thread([this] { Execute(); });
}

TPingWorkerThread::~TPingWorkerThread()
{
    Stop();
    const unsigned id = unsigned(std::hash<std::thread::id>{}(m_thread.get_id()) & 0xFFFF);
    if (m_thread.joinable())
        m_thread.join();
    netlog::Log(nmDebug, u"Destruct TPingWorkerThread id(%04x)", id);
}

void TPingWorkerThread::Stop()
{
    m_terminated = true;
    m_wake->set();
}

void TPingWorkerThread::Execute()
{
    platform::ThreadName::set(QStringLiteral("QUOR_PING_REQSTR"));
    if (!platform::ThreadPriority::setCurrentLevel(15))
        netlog::Log(nmDebug, u"TPingWorkerThread: time-critical priority refused");
    netlog::Log(nmDebug, u"0x%08x::TPingWorkerThread::Execute - entered", this);
    platform::Event *events[] = {m_newRequest.get(), m_wake.get()};
    while (!m_terminated) {
        const int which = platform::waitAny(events, platform::kInfinite);
        if (m_terminated)
            break;
        if (which != 0)
            continue;
        std::deque<TPingRequest> work;
        if (!TakeNextPingRequests(work))
            continue;
        netlog::Log(nmHeavyDebug, u"TPingWorkerThread: start next DoPing.");
        for (TPingRequest &r : work) {
            if (m_terminated)
                break;
            const int ok = m_owner ? m_owner->DoPing(r.Host, r.ResultTime, r.Timeout) : 0;
            r.State = ok == 1 ? psSuccess : psTimeout;
            SetPingRequestState(r);
        }
        netlog::Log(nmHeavyDebug, u"TPingWorkerThread: finished DoPing.");
    }
}

int TPingWorkerThread::AddPingRequest(const QByteArray &host, std::uint32_t timeout)
{
    netlog::Log(nmHeavyDebug, u"Add ping request for IPAddr: %s", host);
    {
        TBAutoLock lock(&m_lock, true, QUOR_LOCK_SITE("TPingWorkerThread::AddPingRequest"));
        TPingRequest r;
        r.Host = host;
        r.Timeout = timeout;
        r.ResultTime = std::int32_t(timeout);
        r.State = psRunning;
        m_queue.push_back(r);
    }
    m_newRequest->set();
    return 1;
}

bool TPingWorkerThread::RemovePingRequest(const QByteArray &host)
{
    netlog::Log(nmHeavyDebug, u"Remove ping request for IPAddr: %s.", host);
    TBAutoLock lock(&m_lock, true, QUOR_LOCK_SITE("TPingWorkerThread::RemovePingRequest"));
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->Host == host) {
            m_queue.erase(it);
            return true;
        }
    }
    return false;
}

bool TPingWorkerThread::GetPingRequest(const QByteArray &host, TPingRequest &out)
{
    netlog::Log(nmHeavyDebug, u"Get ping request for IPAddr: %s", host);
    TBAutoLock lock(&m_lock, false, QUOR_LOCK_SITE("TPingWorkerThread::GetPingRequest"));
    for (const TPingRequest &r : m_queue) {
        if (r.Host == host) {
            out = r;
            return true;
        }
    }
    return false;
}

bool TPingWorkerThread::SetPingRequestState(const TPingRequest &request)
{
    netlog::Log(nmHeavyDebug, u"Set ping request state to \"%s\" for IPAddr: %s", TPingRequest::StateName(request.State),
                request.Host);
    TBAutoLock lock(&m_lock, true, QUOR_LOCK_SITE("TPingWorkerThread::SetPingRequestState"));
    for (TPingRequest &r : m_queue) {
        if (r.Host == request.Host) {
            r.State = request.State;
            r.ResultTime = request.ResultTime;
            return true;
        }
    }
    return false;
}

bool TPingWorkerThread::TakeNextPingRequests(std::deque<TPingRequest> &out)
{
    TBAutoLock lock(&m_lock, false, QUOR_LOCK_SITE("TPingWorkerThread::TakeNextPingRequests"));
    for (const TPingRequest &r : m_queue)
        if (r.State == psRunning)
            out.push_back(r);
    return !out.empty();
}

int TPingWorkerThread::QueuedCount()
{
    TBAutoLock lock(&m_lock, false, QUOR_LOCK_SITE("TPingWorkerThread::QueuedCount"));
    return int(m_queue.size());
}
