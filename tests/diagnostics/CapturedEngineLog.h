#pragma once
// An engine of the test's own that keeps every line while it lives, installed
// through a library's engine redirect (null restores the process's engine).

#include "TQuorInfoFormatter.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CapturedEngineLog
{
public:
    using Install = std::function<void(Quorinfo_ns::TQuorInfoFormatter *)>;

    CapturedEngineLog(Install install, uint32_t mask) : m_install(std::move(install))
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
        m_install(m_engine.get());
    }
    ~CapturedEngineLog() { m_install(nullptr); }

    // The install of the process's engine (QuorInfo), swapped for the test's own while it lives.
    static void ProcessEngine(Quorinfo_ns::TQuorInfoFormatter *engine)
    {
        static Quorinfo_ns::TQuorInfoFormatter *saved = nullptr;
        if (engine) {
            saved = &Quorinfo_ns::QuorInfo();
            Quorinfo_ns::ProcessInfoFormatter.store(engine);
        } else {
            Quorinfo_ns::ProcessInfoFormatter.store(saved);
        }
    }
    CapturedEngineLog(const CapturedEngineLog &) = delete;
    CapturedEngineLog &operator=(const CapturedEngineLog &) = delete;

    // A copy of its own, made under the lock: a shallow copy would share the
    // list's storage with the writing thread, which grows it in place.
    QStringList lines()
    {
        std::lock_guard lock(m_mutex);
        QStringList out;
        out.reserve(m_lines.size());
        for (const QString &l : m_lines)
            out.append(QString(l.constData(), l.size()));
        return out;
    }
    // Lines that contain text, in order.
    QStringList matching(const QString &text)
    {
        QStringList out;
        const QStringList all = lines();
        for (const QString &l : all)
            if (l.contains(text))
                out << l;
        return out;
    }
    int count(const QString &text) { return int(matching(text).size()); }
    bool has(const QString &text) { return count(text) > 0; }
    // The captured lines as one text, for failure messages.
    std::string dump() { return lines().join('\n').toStdString(); }

private:
    Install m_install;
    QTemporaryDir m_dir;
    std::mutex m_mutex;
    QStringList m_lines;
    std::unique_ptr<Quorinfo_ns::TQuorInfoFormatter> m_engine;
};

