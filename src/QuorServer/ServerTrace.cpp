#include "ServerTrace.h"

#include "Debugger.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace ServerTrace {

namespace {
std::atomic<Quorinfo_ns::TQuorInfoFormatter *> g_engine{nullptr};
std::mutex g_lock; // guards the two below
std::function<void(const QString &)> g_debugOutput;
std::map<std::string, std::u16string> g_scopeNames; // never shrinks: the names must stay valid
} // namespace

Quorinfo_ns::TQuorInfoFormatter &Engine()
{
    Quorinfo_ns::TQuorInfoFormatter *e = g_engine.load();
    return e ? *e : Quorinfo_ns::QuorInfo();
}

void SetEngine(Quorinfo_ns::TQuorInfoFormatter *engine)
{
    g_engine.store(engine);
}

void DebugOutput(const QString &text)
{
    std::function<void(const QString &)> sink;
    {
        std::lock_guard lock(g_lock);
        sink = g_debugOutput;
    }
    if (sink)
        sink(text);
    else
        platform::DebugOutput(text);
}

void SetDebugOutput(std::function<void(const QString &)> sink)
{
    std::lock_guard lock(g_lock);
    g_debugOutput = std::move(sink);
}

const char16_t *ScopeName(const char *className, const char *method)
{
    std::string key = std::string(className) + "::" + method;
    std::lock_guard lock(g_lock);
    auto it = g_scopeNames.find(key);
    if (it == g_scopeNames.end())
        it = g_scopeNames.emplace(key, QString::fromLatin1(key.c_str()).toStdU16String()).first;
    return it->second.c_str();
}

} // namespace ServerTrace
