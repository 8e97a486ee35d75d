#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

// Pumps the main thread's queue until `done` answers true or a generous limit passes.
template <class Pred> bool pumpUntil(Pred done, int limitMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Keeps the main thread's queue alive for a while.
inline void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

#include "../../diagnostics/CapturedEngineLog.h"
#include "ThreadTrace.h"

// An engine of the test's own that keeps every line, in place of the process's engine while it lives.
class CapturedLog : public CapturedEngineLog
{
public:
    explicit CapturedLog(uint32_t mask = 0x3FFFFF06) : CapturedEngineLog(&ControlsTrace::SetEngine, mask) {}
};
