#pragma once
// A thread of a serial connection: starts at creation, tests its stop flag
// in every round; destroying it stops it and waits for it to end.
#include <atomic>
#include <thread>

class SerialThread
{
public:
    virtual ~SerialThread();
    SerialThread(const SerialThread &) = delete;
    SerialThread &operator=(const SerialThread &) = delete;

    bool Stopped() const { return m_stop.load(); }
    void Stop();

protected:
    explicit SerialThread(int port) : Port(port) {}
    void Start();
    virtual void Execute() = 0;

    const int Port; // the opened line

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
