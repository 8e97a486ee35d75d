#pragma once

#include "Event.h"
#include "TOSWorkerThread.h"
#include "TQuorSyncObject.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace platform {
class MsgTarget;
}

// Watches the main thread: every interval it asks the main thread for a sign of life and, when
// the answer is late, logs the main thread's stack (and the stacks of all threads when it stays
// stuck on one stack). Keeps a ring of the answer times and logs their statistics.
// Construct and destroy on the main thread.
class TQuorWatchDogVclMain
{
public:
    enum Mode { Inactive = 0, SynchronizeProbe = 1, MessageProbe = 2 };

    static constexpr uint32_t WM_QUORWD_VCL_CHECKVCLMAIN = 0x5841;
    static constexpr int kRingSize = 1200;
    static constexpr int kMinInterval = 50;
    static constexpr int kSameStackDumpAll = 30;

    // The stack text of a thread and of every thread; replaceable by tests.
    struct StackSource
    {
        std::function<QString(pid_t tid, bool withTimeStamp)> threadStack;
        std::function<QString()> allStacks;
    };

    TQuorWatchDogVclMain(int mode, int interval, int accessTimeout);
    TQuorWatchDogVclMain(int mode, int interval, int accessTimeout, StackSource stacks,
                         std::function<int64_t()> clockMs);
    ~TQuorWatchDogVclMain();
    TQuorWatchDogVclMain(const TQuorWatchDogVclMain &) = delete;
    TQuorWatchDogVclMain &operator=(const TQuorWatchDogVclMain &) = delete;

    int Mode() const { return m_mode; }
    int Interval() const { return m_interval; }
    int AccessTimeout() const { return m_accessTimeout; }

    uint16_t StartAccessTrace();
    void FinishAccessTrace(uint16_t index, bool answered);
    QString GetVclAccessStatisticInfo();
    void ClearVclAccessStatistic();

    uint32_t ChecksStarted() const { return m_checks.load(); }
    int64_t FailedChecks() const { return m_failedChecks.load(); }
    int64_t AnswerTimeouts() const { return m_answerTimeouts.load(); }
    int RingCount();
    // The hidden window the checks are posted to (null in mode 0).
    platform::MsgTarget *Window() const { return m_window.get(); }

private:
    struct AccessRecord
    {
        uint32_t check = 0;
        int64_t time = 0; // start time, after the answer the answer time
        bool answered = false;
    };

    void DoWatchdogCycle();
    void AnswerSynchronized();
    intptr_t DoWndProc(uint32_t msg, quintptr wParam, intptr_t lParam);
    bool CycleRuns() const;
    bool AccessRuns() const;
    QString StatisticLocked() const;
    void OnAnswerTimeout(const char16_t *format, bool withTimeStamp);

    const int m_mode;
    const int m_accessTimeout;
    const int m_interval;
    StackSource m_stacks;
    std::function<int64_t()> m_clockMs;
    pid_t m_mainThread;

    std::array<platform::Event, 4> m_events{platform::Event(platform::Event::Reset::Auto),
                                            platform::Event(platform::Event::Reset::Auto),
                                            platform::Event(platform::Event::Reset::Auto),
                                            platform::Event(platform::Event::Reset::Auto)};
    std::unique_ptr<platform::MsgTarget> m_window;
    TOSWorkerThreadEventDesc m_accessDesc;
    TOSWorkerThreadEventDesc m_cycleDesc;
    std::unique_ptr<TOSWorkerThread> m_accessWorker;
    std::unique_ptr<TOSWorkerThread> m_cycleWorker;
    std::atomic<TOSWorkerThread *> m_cycleRef{nullptr};
    std::atomic<TOSWorkerThread *> m_accessRef{nullptr};

    std::atomic<uint32_t> m_checks{0};
    std::atomic<int64_t> m_failedChecks{0};
    std::atomic<int64_t> m_answerTimeouts{0};
    uint16_t m_sameStack = 0;
    QString m_lastStack;
    int64_t m_checkStart = 0;

    Quorutil_ns::TQuorSyncObject m_lock; // the ring and its count
    std::array<AccessRecord, kRingSize> m_ring;
    uint16_t m_ringCount = 0;
};
