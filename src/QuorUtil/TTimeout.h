#pragma once
// A millisecond time-out over a 32-bit tick count: {start tick, duration}.
// A duration of -1 never expires. Tick wrap-around is handled by the signed
// difference. Takes no lock: one owner at a time.

#include <cstdint>

class TTimeout
{
public:
    using TickSource = uint32_t (*)();
    static constexpr int32_t kNever = -1;
    static constexpr int32_t kNeverRemaining = 0x7FFFFFFF;

    // Starts now; with startExpired the start lies one duration back, so the
    // time-out is expired at once. Tests pass a tick source of their own.
    explicit TTimeout(int32_t durationMs, bool startExpired = false, TickSource ticks = SystemTicks);

    void Restart();
    // start + duration - now; kNeverRemaining for a duration of -1.
    int32_t Remaining() const;
    bool IsExpired() const { return Remaining() <= 0; }
    int32_t GetTimeout() const { return m_duration; }
    // Changes the duration without restarting.
    void SetTimeout(int32_t durationMs) { m_duration = durationMs; }

    // Milliseconds of the monotonic clock, cut to 32 bits.
    static uint32_t SystemTicks();

private:
    TickSource m_ticks;
    uint32_t m_start = 0;
    int32_t m_duration;
};
