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

#include "TQuorInfoFormatter.h"
#include "ThreadTrace.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

// An engine of the test's own that keeps every line, in place of the process's engine while it lives.
class CapturedLog
{
public:
    explicit CapturedLog(uint32_t mask = 0x3FFFFF06)
    {
        Quorinfo_ns::TInfoSetup setup;
        setup.Arguments = QStringList{};
        setup.DebuggerAttached = true;
        setup.LogFolder = m_dir.path();
        setup.DebugOutput = [this](const QString &text) {
            std::lock_guard lock(m_mutex);
            m_lines << text;
        };
        m_engine = std::make_unique<Quorinfo_ns::TQuorInfoFormatter>(setup);
        m_engine->MessageLevel() = mask;
        ControlsTrace::SetEngine(m_engine.get());
    }
    ~CapturedLog() { ControlsTrace::SetEngine(nullptr); }

    QStringList lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    int count(const QString &text)
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const QString &l : m_lines)
            n += l.contains(text) ? 1 : 0;
        return n;
    }
    bool has(const QString &text) { return count(text) > 0; }
    // The captured lines as one text, for failure messages.
    std::string dump() { return lines().join('\n').toStdString(); }

private:
    QTemporaryDir m_dir;
    std::mutex m_mutex;
    QStringList m_lines;
    std::unique_ptr<Quorinfo_ns::TQuorInfoFormatter> m_engine;
};
