#pragma once
// An engine of the test's own that keeps every line of the server core while
// it lives.

#include "ServerTrace.h"
#include "TQuorInfoFormatter.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

class CapturedServerLog
{
public:
    explicit CapturedServerLog(uint32_t mask = 0x3FFFFF06)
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
        ServerTrace::SetEngine(m_engine.get());
    }
    ~CapturedServerLog() { ServerTrace::SetEngine(nullptr); }

    // Lines that contain text, in order.
    QStringList matching(const QString &text)
    {
        std::lock_guard lock(m_mutex);
        QStringList out;
        for (const QString &l : m_lines)
            if (l.contains(text))
                out << l;
        return out;
    }
    int count(const QString &text) { return int(matching(text).size()); }

private:
    QTemporaryDir m_dir;
    std::mutex m_mutex;
    QStringList m_lines;
    std::unique_ptr<Quorinfo_ns::TQuorInfoFormatter> m_engine;
};
