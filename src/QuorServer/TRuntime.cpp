#include "TRuntime.h"

#include "Exception.h"
#include "ServerTrace.h"
#include "ThreadName.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <thread>

namespace Quorremote_ns {

TRuntime::TRuntime(bool withMessageLoop, const char *name)
    : m_withMessageLoop(withMessageLoop), m_name(name ? name : kDefaultName)
{
}

TRuntime::~TRuntime()
{
    // A derived class has stopped already; this only ends a thread it left behind.
    if (m_thread)
        StopThread();
}

void TRuntime::Start()
{
    if (m_running)
        return;
    if (m_withMessageLoop) {
        StartThread();
        return;
    }
    Init();
    m_running = true;
    ServerTrace::Print(0x105, u"TRuntime(0x%08X) - (without msg-loop) started", quintptr(this));
}

void TRuntime::Stop()
{
    if (!m_running)
        return;
    if (m_withMessageLoop) {
        StopThread();
        return;
    }
    Deinit();
    m_running = false;
    ServerTrace::Print(0x105, u"TRuntime(0x%08X) - (without msg-loop) stopped", quintptr(this));
}

bool TRuntime::StartThread()
{
    if (m_thread)
        return true;
    m_stop = false;
    m_thread.reset(QThread::create([this] { Run(); }));
    if (!m_thread)
        return false;
    m_thread->start();
    // Bounded by Init itself: the flag is set right after it, whatever it did.
    while (!m_running && !m_thread->isFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void TRuntime::StopThread()
{
    m_stop = true;
    if (!m_thread)
        return;
    // The loop sleeps until an event comes: this wakes it to see the flag (a wake-up before it
    // sleeps is kept). Only while it loops: a thread that has left its loop on its own goes on to
    // end and destroys its dispatcher meanwhile.
    {
        std::lock_guard lock(m_loopLock);
        if (m_looping)
            if (QAbstractEventDispatcher *dispatcher = m_thread->eventDispatcher())
                dispatcher->wakeUp();
    }
    m_thread->wait();
    // What the thread did before it ended (Deinit) is read here from now on; wait() tells of its end
    // under a lock of Qt's own, and the thread's last store of the flag says it to every checker too.
    (void)m_running.load(std::memory_order_acquire);
    m_thread.reset();
}

void TRuntime::Loop()
{
}

int TRuntime::Run()
{
    try {
        Init();
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x101, u"TRuntime(0x%08X) - Exception on Init call in TRuntime err(%s)", quintptr(this),
                           e.Message());
    } catch (...) {
        ServerTrace::Print(0x101, u"TRuntime(0x%08X) - Unknown exception on Init call in TRuntime ", quintptr(this));
    }
    platform::ThreadName::set(QString::fromLatin1(m_name));
    {
        std::lock_guard lock(m_loopLock);
        m_looping = true;
    }
    m_running = true;
    ServerTrace::Print(0x105, u"TRuntime(0x%08X) - message loop starts, init done", quintptr(this));
    while (!m_stop) {
        try {
            // Sleeps until a message, a timer or the stop's wake-up: an idle thread costs nothing.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } catch (const platform::Exception &e) {
            ServerTrace::Print(0x101,
                               u"TRuntime(0x%08X) - Exception while dispatch message(0x%08x) to window(0x%08x) err(%s)",
                               quintptr(this), 0u, 0u, e.Message());
        } catch (...) {
            ServerTrace::Print(0x101,
                               u"TRuntime(0x%08X) - Unknown exception while dispatch message(0x%08x) to window(0x%08x)",
                               quintptr(this), 0u, 0u);
        }
        try {
            Loop();
        } catch (const platform::Exception &e) {
            ServerTrace::Print(0x101, u"TRuntime(0x%08X) - Exception on Loop-processing err(%s)", quintptr(this),
                               e.Message());
        } catch (...) {
            ServerTrace::Print(0x101, u"TRuntime(0x%08X) - Unknown exception on Loop-processing!", quintptr(this));
        }
    }
    {
        std::lock_guard lock(m_loopLock);
        m_looping = false;
    }
    try {
        Deinit();
    } catch (const platform::Exception &e) {
        ServerTrace::Print(0x101, u"TRuntime(0x%08X) - Exception on Deinit call in TRuntime err(%s)", quintptr(this),
                           e.Message());
    } catch (...) {
        ServerTrace::Print(0x101, u"TRuntime(0x%08X) - Unknown exception on Deinit call in TRuntime ",
                           quintptr(this));
    }
    m_running.store(false, std::memory_order_release);
    ServerTrace::Print(0x105, u"TRuntime(0x%08X) - message loop stopped, deinit done", quintptr(this));
    return 0;
}

} // namespace Quorremote_ns
