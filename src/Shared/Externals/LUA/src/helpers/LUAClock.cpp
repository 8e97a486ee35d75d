#include "LUAClock.h"

#include <chrono>
#include <thread>

namespace {

class TSteadyLUAClock final : public TLUAClock
{
public:
    uint64_t NowMs() override
    {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

} // namespace

TLUAClock& TLUAClock::Steady()
{
    static TSteadyLUAClock clock;
    return clock;
}
