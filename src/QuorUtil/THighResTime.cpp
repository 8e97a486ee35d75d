/*
 * Keeps a record of the requested timer period and provides a millisecond clock that combines a
 * steady tick with the local calendar. Initialize and Finalize guard the single TInit with a
 * mutex, while the period and counters are atomics read without it. GetTimeMs and SetClockSource
 * share one unlocked ClockState.
 */
#include "THighResTime.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace {
std::atomic<std::uint32_t> g_period{0};
std::atomic<std::uint32_t> g_begins{0};
std::atomic<std::uint32_t> g_ends{0};
std::mutex g_mutex;
std::unique_ptr<THighResTime::TInit> g_instance;

constexpr std::int64_t kMsPerDay = 86400000;
const QDate kEpoch(1899, 12, 30);

std::uint32_t SystemTick()
{
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct ClockState
{
    std::function<std::uint32_t()> tick = SystemTick;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::int64_t baseDate = 0;   // days since the epoch
    std::int64_t baseTick = 0;   // tick of the last local midnight
    std::int64_t resyncTick = 0; // tick at the last resynchronisation
};

ClockState &Clock()
{
    static ClockState state;
    return state;
}
} // namespace

THighResTime::TInit::TInit() : m_period(kMinimumPeriodMs)
{
    g_period = m_period;
    ++g_begins;
}

THighResTime::TInit::~TInit()
{
    if (m_period == 0)
        return;
    g_period = 0;
    ++g_ends;
}

void THighResTime::Initialize()
{
    std::lock_guard lock(g_mutex);
    if (!g_instance)
        g_instance = std::make_unique<TInit>();
}

void THighResTime::Finalize()
{
    std::lock_guard lock(g_mutex);
    g_instance.reset();
}

std::uint32_t THighResTime::ActivePeriod()
{
    return g_period;
}

std::uint32_t THighResTime::BeginCount()
{
    return g_begins;
}

std::uint32_t THighResTime::EndCount()
{
    return g_ends;
}

std::int64_t THighResTime::GetTimeMs()
{
    ClockState &c = Clock();
    const std::int64_t tick = std::int64_t(c.tick());
    const std::int64_t today = kEpoch.daysTo(c.now().date());
    // baseDate starts at 0, so the first call on a present-day date synchronises too.
    if (today != c.baseDate || tick < c.resyncTick) {
        c.baseDate = today;
        const QDateTime now = c.now();
        // Tick 50000 at 00:00:10 gives base 40000, so tick 50500 reads 10500 ms into the day. The
        // base goes negative when the tick is younger than the day, hence the signed 64 bits.
        c.baseTick = tick - now.time().msecsSinceStartOfDay();
        c.resyncTick = tick;
    }
    return (tick - c.baseTick) + c.baseDate * kMsPerDay;
}

QString THighResTime::TimeToText(std::int64_t ms)
{
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // Division rounds toward zero, so values before the epoch borrow a day: -1 becomes 1899-12-29
    // 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    const QDate date = kEpoch.addDays(days);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(rest));
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString THighResTime::NowText()
{
    return TimeToText(GetTimeMs());
}

void THighResTime::SetClockSource(std::function<std::uint32_t()> tick, std::function<QDateTime()> now)
{
    ClockState &c = Clock();
    // Zeroes the bases as well, so the next GetTimeMs synchronises with the new source.
    c = ClockState();
    if (tick)
        c.tick = std::move(tick);
    if (now)
        c.now = std::move(now);
}
