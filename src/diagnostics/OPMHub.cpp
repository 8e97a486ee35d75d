#include "OPMHub.h"

#include "MainThread.h"

#include <atomic>

namespace Quorinfo_ns {

namespace {

std::atomic<IOPMProgressMonitor *> g_monitor{nullptr};
std::atomic<bool> g_active{false};
std::atomic<TOPMMonitorChanged> g_changed{nullptr};

IOPMProgressMonitor *activeMonitor()
{
    return g_active.load() ? g_monitor.load() : nullptr;
}

} // namespace

void OPMSetMonitorChangedHandler(TOPMMonitorChanged handler)
{
    g_changed.store(handler);
}

bool OPMSetMonitor(IOPMProgressMonitor *monitor)
{
    IOPMProgressMonitor *previous = g_monitor.exchange(monitor);
    if (previous != monitor)
        if (TOPMMonitorChanged changed = g_changed.load())
            changed(monitor, previous);
    g_active.store(false);
    return true;
}

IOPMProgressMonitor *OPMGetMonitor()
{
    return g_monitor.load();
}

bool OPMActivate()
{
    IOPMProgressMonitor *m = g_monitor.load();
    if (!m) {
        g_active.store(false);
        return false;
    }
    g_active.store(true);
    m->Activate();
    return true;
}

bool OPMDeactivate()
{
    g_active.store(false);
    IOPMProgressMonitor *m = g_monitor.load();
    if (!m)
        return false;
    m->Deactivate();
    return true;
}

#define QUOR_OPM_FORWARD(call)                      \
    if (IOPMProgressMonitor *m = activeMonitor()) { \
        m->call;                                    \
        return true;                                \
    }                                               \
    return false

bool OPMBeginTask(const QString &text, uint32_t count) { QUOR_OPM_FORWARD(BeginTask(text, count)); }
bool OPMSetTaskCount(uint32_t count) { QUOR_OPM_FORWARD(SetTaskCount(count)); }
bool OPMSetPosition(uint32_t position) { QUOR_OPM_FORWARD(SetPosition(position)); }
bool OPMSetTaskDetail(const QString &text) { QUOR_OPM_FORWARD(SetTaskDetail(text)); }
bool OPMSetTaskHint(const QString &text) { QUOR_OPM_FORWARD(SetTaskHint(text)); }
bool OPMEndTask(bool success) { QUOR_OPM_FORWARD(EndTask(success)); }
bool OPMStepDetail(const QString &text, uint32_t n) { QUOR_OPM_FORWARD(StepDetail(text, n)); }
bool OPMAddInfo(const QString &text) { QUOR_OPM_FORWARD(AddInfo(text)); }
bool OPMAddError(const QString &text) { QUOR_OPM_FORWARD(AddError(text)); }

#undef QUOR_OPM_FORWARD

bool OPMIsAvailable()
{
    return activeMonitor() != nullptr && platform::MainThread::isCurrent();
}

bool OPMSuspend()
{
    if (!OPMIsAvailable())
        return false;
    g_monitor.load()->Suspend();
    return true;
}

bool OPMResume()
{
    if (!OPMIsAvailable())
        return false;
    g_monitor.load()->Resume();
    return true;
}

} // namespace Quorinfo_ns
