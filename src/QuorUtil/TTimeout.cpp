#include "TTimeout.h"

#include <chrono>

TTimeout::TTimeout(int32_t durationMs, bool startExpired, TickSource ticks)
    : m_ticks(ticks ? ticks : SystemTicks), m_duration(durationMs)
{
    Restart();
    if (startExpired)
        m_start -= uint32_t(durationMs);
}

void TTimeout::Restart()
{
    m_start = m_ticks();
}

int32_t TTimeout::Remaining() const
{
    if (m_duration == kNever)
        return kNeverRemaining;
    return int32_t(m_start + uint32_t(m_duration) - m_ticks());
}

uint32_t TTimeout::SystemTicks()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
