#pragma once

#include <cstdint>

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
};
