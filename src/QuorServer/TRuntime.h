#pragma once
// A base for an object that owns a thread with its own message loop: Init runs
// on the new thread (so message targets made there receive their messages on
// it), then messages are dispatched and Loop is called until Stop; Deinit runs
// on the thread before it ends. Without a message loop, Init and Deinit run on
// the caller's thread.
//
// Threads: Start, Stop and the destructor on the owner's thread. A derived class
// calls Stop in its own destructor, while its Deinit can still run.
#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class QThread;

namespace Quorremote_ns {

class TRuntime
{
public:
    static constexpr const char *kDefaultName = "QUOR_RUNTIME";

    explicit TRuntime(bool withMessageLoop, const char *name = nullptr);
    virtual ~TRuntime();
    TRuntime(const TRuntime &) = delete;
    TRuntime &operator=(const TRuntime &) = delete;

    void Start();
    void Stop();
    bool IsRunning() const { return m_running; }
    const QByteArray &Name() const { return m_name; }
    // The run-time thread while it runs, else null.
    QThread *Thread() const { return m_thread.get(); }

protected:
    virtual void Init() = 0;
    virtual void Deinit() = 0;
    // Called after each round of messages (the loop waits for them); the default does nothing. An
    // override that blocks must wake up for the stop flag itself.
    virtual void Loop();

    bool StartThread();
    void StopThread();
    int Run();

private:
    const bool m_withMessageLoop;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    // Whether the thread is in its loop, so that its dispatcher exists: the stop wakes it under
    // this lock, and the thread leaves the loop under it.
    std::mutex m_loopLock;
    bool m_looping = false;
    QByteArray m_name;
};

} // namespace Quorremote_ns
