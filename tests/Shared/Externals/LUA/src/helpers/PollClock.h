#pragma once
// A Lua check's clock that moves only when the check polls: each poll is its
// milliseconds on the clock after a short real pause (none: a yield), so a
// deadline of 1000 ms passes after 100 polls whatever the machine's speed.
#include "LUAClock.h"

#include <atomic>
#include <chrono>
#include <thread>

class TPollClock : public TLUAClock
{
public:
    explicit TPollClock(std::chrono::microseconds pause = std::chrono::microseconds(500)) : m_pause(pause) {}
    uint64_t NowMs() override { return m_now.load(); }
    void Sleep(uint32_t ms) override
    {
        if (m_pause.count() > 0)
            std::this_thread::sleep_for(m_pause);
        else
            std::this_thread::yield();
        m_now += ms;
    }

private:
    std::chrono::microseconds m_pause;
    std::atomic<uint64_t> m_now{5000};
};
