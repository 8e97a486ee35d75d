#pragma once
#include <atomic>
#include <thread>

namespace Basecontrol {

class TQuorBaseControlRenderer;

// The render thread of one renderer: waits for a request (or the paint interval) and draws a frame.
class TQuorBaseControlThread
{
public:
    explicit TQuorBaseControlThread(TQuorBaseControlRenderer* renderer);
    ~TQuorBaseControlThread();
    TQuorBaseControlThread(const TQuorBaseControlThread&) = delete;
    TQuorBaseControlThread& operator=(const TQuorBaseControlThread&) = delete;

    void Terminate() { m_terminated.store(true); }
    bool Terminated() const { return m_terminated.load(); }
    // Waits for the thread to end.
    void WaitFor();

private:
    void Execute();

    TQuorBaseControlRenderer* m_renderer;
    std::atomic<bool> m_terminated{false};
    std::thread m_thread;
};

} // namespace Basecontrol
