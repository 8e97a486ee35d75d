#pragma once
// The clock of a Lua check: monotonic milliseconds and the poll's sleep. The
// worker's hook reads NowMs while the caller sleeps, so both must be safe to
// call from two threads at once. Tests pass a clock of their own.
#include <cstdint>

class TLUAClock
{
public:
    virtual ~TLUAClock() = default;
    virtual uint64_t NowMs() = 0;
    virtual void Sleep(uint32_t ms) = 0;

    // The steady clock of the process and a real sleep.
    static TLUAClock& Steady();
};
