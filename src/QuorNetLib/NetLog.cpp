/*
 * Passes log lines to an optional sink and to the process's formatter, and supplies the links'
 * clock. Log asks Wanted first, so a line nobody takes is never formatted, and Write then delivers
 * it to both outlets. Sink, clock and level override share one State, whose atomic flags spare the
 * lock while nothing is installed.
 */
#include "NetLog.h"

#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

namespace Quornetlib_ns::netlog {

namespace {

struct State
{
    std::mutex mutex;
    Sink sink;
    std::function<std::int64_t()> clock;
    std::atomic<bool> hasSink{false};
    std::atomic<bool> hasClock{false};
    // Negative means no override, so Level falls through to the formatter.
    std::atomic<int> level{-1};
};

State &state()
{
    // Built on first use, so logging during static initialisation of another unit finds it ready.
    static State s;
    return s;
}

} // namespace

bool Wanted(std::uint32_t id)
{
    // A sink receives lines of every id; the message level filters only when no sink is set.
    if (state().hasSink)
        return true;
    if (!Quorinfo_ns::InfoFormatterReady)
        return false;
    return Quorinfo_ns::TQuorInfoFormatter::PassesFilter(id, Quorinfo_ns::QuorInfo().MessageLevel());
}

void Write(std::uint32_t id, const QString &text)
{
    State &s = state();
    if (s.hasSink) {
        Sink sink;
        {
            // Only the copy is made under the lock. The sink runs unlocked, so it may log or call
            // SetSink itself without deadlocking.
            std::lock_guard lock(s.mutex);
            sink = s.sink;
        }
        // SetSink may have emptied it between the flag test and the copy.
        if (sink)
            sink(id, text);
    }
    if (Quorinfo_ns::InfoFormatterReady)
        Quorinfo_ns::QuorInfo().Print(id, u"%s", text);
}

void SetSink(Sink sink)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.hasSink = bool(sink);
    s.sink = std::move(sink);
}

int Level()
{
    const int forced = state().level;
    if (forced >= 0)
        return forced;
    if (!Quorinfo_ns::InfoFormatterReady)
        return 0;
    // A level word ending in hex digit 6 gives 6.
    return int(Quorinfo_ns::QuorInfo().MessageLevel() & 0xF);
}

void SetLevelOverride(int level)
{
    state().level = level;
}

QString SystemErrorText(int code)
{
    if (code == 0)
        return {};
    char buffer[256] = {};
    // The returned pointer counts, not buffer: this strerror_r form may answer a static string and
    // leave buffer untouched.
    const char *text = strerror_r(code, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

std::int64_t TimeMs()
{
    State &s = state();
    if (s.hasClock) {
        std::function<std::int64_t()> clock;
        {
            std::lock_guard lock(s.mutex);
            clock = s.clock;
        }
        // Falls back to the steady clock if SetClock removed the function meanwhile.
        if (clock)
            return clock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetClock(std::function<std::int64_t()> clock)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.hasClock = bool(clock);
    s.clock = std::move(clock);
}

QString ShortClassName(const std::type_info &type)
{
    const QString name = Bo_ns::internal::TypeName(type);
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    // For "Quornetlib_ns::TAdapter" the last "::" is at 13, so the text from 15 on remains.
    return colon >= 0 ? name.mid(colon + 2) : name;
}

void LogSystemError(std::uint32_t id, const QString &text, int code)
{
    Log(id, u"%s : Error(0x%08X): %s, ", text, unsigned(code), SystemErrorText(code));
}

} // namespace Quornetlib_ns::netlog
