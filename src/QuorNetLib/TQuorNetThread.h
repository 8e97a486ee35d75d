#pragma once
// The two threads of a socket: the event thread ("QUOR_NETCOM") waits for
// network events and the write signal and runs the reads, the sends and the
// connection events, and hands the frames they completed to the protocol's
// consumer; the process thread ("QUOR_NET_PROCESS") hands on what is left
// queued after that. Both start at construction; deleting one
// stops it and waits for it to end.
#include <atomic>
#include <cstdint>
#include <thread>

namespace Quornetlib_ns {

class TQuorCommBase;

class TQuorSocketThread
{
public:
    virtual ~TQuorSocketThread();
    TQuorSocketThread(const TQuorSocketThread &) = delete;
    TQuorSocketThread &operator=(const TQuorSocketThread &) = delete;

    // Low 16 bits of the thread's kernel id.
    std::uint16_t ThreadId16() const { return std::uint16_t(m_tid & 0xFFFF); }
    int Tid() const { return m_tid; }
    bool Terminated() const { return m_terminated.load(); }
    void Terminate() { m_terminated = true; }
    // Waits for the thread to end (after Terminate and a wake-up).
    void Join();

protected:
    explicit TQuorSocketThread(TQuorCommBase *socket);
    // Starts the thread and waits until it knows its id.
    void Start();
    virtual void Execute() = 0;

    TQuorCommBase *FCommBase;

private:
    std::thread m_thread;
    std::atomic<int> m_tid{0};
    std::atomic<bool> m_terminated{false};
};

class TQuorNetThread final : public TQuorSocketThread
{
public:
    explicit TQuorNetThread(TQuorCommBase *socket);
    ~TQuorNetThread() override;

private:
    void Execute() override;
    void CancelPending();
};

class TQuorNetProcessThread final : public TQuorSocketThread
{
public:
    explicit TQuorNetProcessThread(TQuorCommBase *socket);
    ~TQuorNetProcessThread() override;

private:
    void Execute() override;
};

} // namespace Quornetlib_ns
