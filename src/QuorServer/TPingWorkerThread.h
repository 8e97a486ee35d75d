#pragma once
// Runs queued pings in the background ("QUOR_PING_REQSTR", time-critical
// priority): requests stay queued while they run; their state and echo time
// are written back and read by the next DoPingAsync of the host. The queue is
// touched only under its lock; pings run on copies outside it.
#include "TPingRequest.h"
#include "TQuorSyncObject.h"

#include <atomic>
#include <deque>
#include <memory>
#include <thread>

namespace platform {
class Event;
}

class TPing;

class TPingWorkerThread
{
public:
    explicit TPingWorkerThread(TPing *owner);
    ~TPingWorkerThread();
    TPingWorkerThread(const TPingWorkerThread &) = delete;
    TPingWorkerThread &operator=(const TPingWorkerThread &) = delete;

    int AddPingRequest(const QByteArray &host, std::uint32_t timeout);
    bool RemovePingRequest(const QByteArray &host);
    bool GetPingRequest(const QByteArray &host, TPingRequest &out);
    bool SetPingRequestState(const TPingRequest &request);
    bool TakeNextPingRequests(std::deque<TPingRequest> &out);
    int QueuedCount();

    // Asks the thread to end; the destructor waits for it.
    void Stop();

private:
    void Execute();

    TPing *m_owner;
    Quorutil_ns::TQuorSyncObject m_lock;
    std::deque<TPingRequest> m_queue;
    std::unique_ptr<platform::Event> m_newRequest;
    std::unique_ptr<platform::Event> m_wake;
    std::atomic<bool> m_terminated{false};
    std::thread m_thread;
};
