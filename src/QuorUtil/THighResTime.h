#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

// The process-wide raising of the timer resolution. There is no multimedia timer here: the request
// is recorded, so the period the process asked for can be read and is given back exactly once.
class THighResTime
{
public:
    static constexpr std::uint32_t kMinimumPeriodMs = 1;

    // Asks for the finest timer period on construction and gives it back on destruction.
    class TInit
    {
    public:
        TInit();
        ~TInit();
        TInit(const TInit &) = delete;
        TInit &operator=(const TInit &) = delete;
        std::uint32_t Period() const { return m_period; }

    private:
        std::uint32_t m_period = 0;
    };

    // Builds the one static TInit of the process; again later does nothing.
    static void Initialize();
    // Gives the period back; does nothing without a matching Initialize.
    static void Finalize();
    // The period currently asked for, 0 when none.
    static std::uint32_t ActivePeriod();
    // How many times a period was asked for and given back, for checks.
    static std::uint32_t BeginCount();
    static std::uint32_t EndCount();

    // The server's millisecond clock: local time in milliseconds since
    // 1899-12-30 00:00, counted on the 32-bit millisecond tick and
    // resynchronised with the calendar when the date changes or the tick
    // wraps. Not locked: used from the main thread.
    static std::int64_t GetTimeMs();
    // "yyyy-mm-dd hh:nn:ss.zzz" of a clock value.
    static QString TimeToText(std::int64_t ms);
    static QString NowText();

    // Tests: the tick and the local date and time the clock reads; empty
    // functions restore the system's. Resets the clock state.
    static void SetClockSource(std::function<std::uint32_t()> tick, std::function<QDateTime()> now);
};
