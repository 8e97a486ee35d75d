#pragma once
#include <cstdint>
#include <functional>

namespace Basecontrol {

// What a renderer asks of the system: its clock, its sleep and whether frames must be sparse.
// Empty members take the system's (the message engine's clock, a real sleep, the processor
// count, and whether the display is remote).
struct TRenderEnvironment
{
    std::function<int64_t()> NowMs;
    std::function<void(int64_t ms)> SleepMs;
    std::function<int()> Processors;
    std::function<bool()> RemoteDisplay;

    // The interval between two frame starts: 25 ms, or 100 ms with fewer than two processors or
    // a remote display.
    int64_t FrameInterval() const;
    int64_t Now() const;
    void Sleep(int64_t ms) const;

    // A display reached over the network: an X display on another host (or forwarded), or the
    // VNC platform.
    static bool SystemRemoteDisplay();
};

} // namespace Basecontrol
