/*
 * Supplies the renderer's clock, sleep and frame interval, using a caller's function where one is
 * set and the system's otherwise.
 */
#include "TRenderEnvironment.h"

#include "ThreadTrace.h"

#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace Basecontrol {

int64_t TRenderEnvironment::FrameInterval() const
{
    // hardware_concurrency may return 0 when the count is unknown, which gives the 100 ms
    // interval.
    const int processors = Processors ? Processors() : int(std::thread::hardware_concurrency());
    const bool remote = RemoteDisplay ? RemoteDisplay() : SystemRemoteDisplay();
    return remote || processors < 2 ? 100 : 25;
}

int64_t TRenderEnvironment::Now() const
{
    return NowMs ? NowMs() : ControlsTrace::NowMs();
}

void TRenderEnvironment::Sleep(int64_t ms) const
{
    if (SleepMs)
        SleepMs(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TRenderEnvironment::SystemRemoteDisplay()
{
    if (QGuiApplication::platformName() == QLatin1String("vnc"))
        return true;
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.indexOf(u':');
    // ":0" has no host and is local, as are "unix:0" and a path; "localhost:10.0" counts as
    // remote.
    if (colon <= 0)
        return false;
    const QString host = display.left(colon);
    return host != QLatin1String("unix") && !host.startsWith(u'/');
}

} // namespace Basecontrol
