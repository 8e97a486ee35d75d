#include "TQuorAsynchExecBase.h"

#include "AsyncClock.h"
#include "Exception.h"
#include "IQuorAsyncTask.h"
#include "MainThread.h"
#include "MsgTarget.h"
#include "TQuorAsyncExecThread.h"
#include "ThreadTrace.h"

#include <QCoreApplication>

#include <chrono>
#include <exception>
#include <thread>

TQuorAsynchExecBase::TQuorAsynchExecBase(const QByteArray &name) : m_name(name)
{
    m_resultTarget = std::make_unique<platform::MsgTarget>([this](uint32_t msg, quintptr, intptr_t) {
        if (msg == kProcessResultsMessage)
            ProcessResults();
        return intptr_t(0);
    });
    // Results are processed on the main thread, whoever creates the executor.
    if (QCoreApplication *app = QCoreApplication::instance())
        m_resultTarget->moveToThread(app->thread());
}

TQuorAsynchExecBase::~TQuorAsynchExecBase()
{
    Exit();
    m_thread.reset();
}

int TQuorAsynchExecBase::GetPriority()
{
    IQuorAsyncTask *t = m_task.load();
    return t ? t->GetPriority() : 0;
}

IQuorAsyncTask *TQuorAsynchExecBase::GetTask()
{
    return m_task.load();
}

QByteArray TQuorAsynchExecBase::DisplayName()
{
    IQuorAsyncTask *t = m_task.load();
    if (!t)
        return m_name;
    return m_name + "-T(" + t->GetName() + ")";
}

bool TQuorAsynchExecBase::Init()
{
    // The thread is made by the first Start: a task hands itself over from its base constructor,
    // and the thread reads the task's name and priority, which a derived task may still be setting
    // up. The loop runs while the executor is initialised.
    m_initialized.store(true);
    return true;
}

TQuorAsyncExecThread *TQuorAsynchExecBase::GetThread()
{
    if (!m_thread)
        m_thread = std::make_unique<TQuorAsyncExecThread>(this);
    return m_thread.get();
}

bool TQuorAsynchExecBase::SetTask(IQuorAsyncTask *task)
{
    if (m_initialized.load())
        Cancel();
    {
        std::lock_guard lock(m_cs);
        m_task.store(task);
    }
    return Init();
}

void TQuorAsynchExecBase::Start()
{
    if (!m_initialized.load() || !Cancel())
        return;
    std::lock_guard lock(m_cs);
    if (IQuorAsyncTask *t = m_task.load())
        t->Prepare();
    m_runOutstanding = true;
    m_cancelled.store(false);
    ControlsTrace::Print(0x10004, u"Task %S set event", DisplayName());
    m_loopEvent.set();
    GetThread();
}

bool TQuorAsynchExecBase::Cancel()
{
    if (!m_initialized.load())
        return false;
    if (IQuorAsyncTask *t = m_task.load())
        t->ClearDueTime();
    if (m_cancelled.load())
        return true;
    m_cancelled.store(true);
    // Waits for a running Execute to return.
    std::lock_guard lock(m_cs);
    ResetOnCancel();
    return true;
}

void TQuorAsynchExecBase::ResetOnCancel()
{
    if (m_pendingResults > 0) {
        m_pendingResults = 0;
        ControlsTrace::Print(0x10004, u"Task %S processing reset on cancel ...", DisplayName());
        m_resultTarget->removePosted(kProcessResultsMessage);
        ControlsTrace::Print(0x10004, u"Task %S processing reset on cancel finished", DisplayName());
    } else {
        ControlsTrace::Print(0x10004, u"Task %S reset on cancel, without taskcancel", DisplayName());
    }
    m_runOutstanding = false;
    if (IQuorAsyncTask *t = m_task.load())
        t->OnCancel();
}

void TQuorAsynchExecBase::ExecLoop()
{
    while (m_initialized.load()) {
        if (!m_loopEvent.wait(platform::kInfinite)) {
            ControlsTrace::Print(0x10002, u"AEB(0x%08X)::ExecLoop -> failed to wait for loop event! err(0x%08X)", this,
                                 errno);
            continue;
        }
        if (!m_initialized.load())
            break;
        ControlsTrace::Print(0x10004, u"Task %S got event", DisplayName());
        if (m_cancelled.load())
            continue;
        try {
            std::lock_guard lock(m_cs);
            m_loopEvent.reset();
            IQuorAsyncTask *t = m_task.load();
            if (!m_cancelled.load() && t) {
                ++m_pendingResults;
                ControlsTrace::Print(0x10004, u"Task %S running...", DisplayName());
                m_startTime.store(AsyncClock::NowUs());
                t->Execute();
                ControlsTrace::Print(0x10004, u"Task %S finished", DisplayName());
                if (!m_cancelled.load()) {
                    ControlsTrace::Print(0x10004, u"Task %S queuing result..", DisplayName());
                    if (!m_resultTarget->post(kProcessResultsMessage))
                        ControlsTrace::Print(0x10002, u"Task %S - failed to queue the result; dropped",
                                             DisplayName());
                    ControlsTrace::Print(0x10004, u"Task %S queuing result done", DisplayName());
                }
            }
        } catch (const platform::Exception &e) {
            const QString text = e.Message();
            ControlsTrace::Print(0x10001, u"TQuorAsynchExecBase::ExecLoop : %s", text);
            ControlsTrace::ShowMsg(0xA0000000, text, "O");
        } catch (...) {
            ControlsTrace::Print(0x10001, u"TQuorAsynchExecBase::ExecLoop : Taskloop failed!");
            ControlsTrace::ShowMsg(0xA0000000, QStringLiteral("Asynch thread Taskloop failed"), "O");
        }
    }
}

void TQuorAsynchExecBase::ProcessResults()
{
    std::lock_guard lock(m_cs);
    if (m_pendingResults <= 0)
        return;
    IQuorAsyncTask *t = m_task.load();
    if (t)
        t->ClearDueTime();
    if (m_cancelled.load())
        return;
    m_pendingResults = 0;
    m_runOutstanding = false;
    ControlsTrace::Print(0x10004, u"Task %S processing result...", DisplayName());
    if (t)
        t->ProcessResult();
    ControlsTrace::Print(0x10004, u"Task %S processing result finished", DisplayName());
}

bool TQuorAsynchExecBase::WaitFor(uint64_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const bool infinite = timeoutMs == 0xFFFFFFFF;
    const Clock::time_point deadline =
        infinite ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!m_initialized.load())
        return false;
    const bool onMain = platform::MainThread::isCurrent();
    for (;;) {
        if (m_cancelled.load())
            return true;
        std::unique_lock lock(m_cs, std::try_to_lock);
        if (lock.owns_lock()) {
            if (m_pendingResults > 0) {
                m_resultTarget->removePosted(kProcessResultsMessage);
                ProcessResults();
                return true;
            }
            // Nothing started, or its result was processed meanwhile: nothing left to wait for.
            if (!m_runOutstanding)
                return true;
            lock.unlock();
        }
        if (Clock::now() >= deadline)
            return false;
        if (onMain) {
            // Keep the main thread's queue alive while waiting.
            try {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } catch (...) {
                ControlsTrace::Print(0x10001, u"TQuorAsynchExecBase::WaitFor - exception while processing messages: %s",
                                     ControlsTrace::ExceptionText(std::current_exception()));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TQuorAsynchExecBase::Exit()
{
    if (!m_initialized.load() || !Cancel())
        return;
    m_initialized.store(false);
    if (m_thread)
        m_thread->Terminate();
    m_loopEvent.set();
    m_thread.reset(); // waits for the end of the thread
    m_task.store(nullptr);
}

bool TQuorAsynchExecBase::Release()
{
    int lent = 1;
    if (!m_lent.compare_exchange_strong(lent, 0))
        return false;
    m_task.store(nullptr);
    return true;
}

bool TQuorAsynchExecBase::Acquire()
{
    int free = 0;
    return m_lent.compare_exchange_strong(free, 1);
}
