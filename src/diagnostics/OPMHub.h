#pragma once
// The progress hub: free functions through which any operation reports its
// progress to the one installed monitor, without knowing who shows it. The hub
// has no lock; monitors are installed and activated on the main thread, and a
// caller that may run elsewhere asks OPMIsAvailable first.

#include "IOPMProgressMonitor.h"

namespace Quorinfo_ns {

// Told when another monitor is installed (new, previous). The application
// object hooks its "monitor changed" notice (WM_USER+9) in here; the call is
// synchronous, as the hub relies on it having been handled.
using TOPMMonitorChanged = void (*)(IOPMProgressMonitor *current, IOPMProgressMonitor *previous);
void OPMSetMonitorChangedHandler(TOPMMonitorChanged handler);

// Installs the monitor (may be null) and always leaves the hub inactive.
bool OPMSetMonitor(IOPMProgressMonitor *monitor);
IOPMProgressMonitor *OPMGetMonitor();
bool OPMActivate();
bool OPMDeactivate();

// These forward only while a monitor is installed and active.
bool OPMBeginTask(const QString &text, uint32_t count);
bool OPMSetTaskCount(uint32_t count);
bool OPMSetPosition(uint32_t position);
bool OPMSetTaskDetail(const QString &text);
bool OPMSetTaskHint(const QString &text);
bool OPMEndTask(bool success);
bool OPMStepDetail(const QString &text, uint32_t n);
bool OPMAddInfo(const QString &text);
bool OPMAddError(const QString &text);

// True only on the main thread while a monitor is installed and active.
bool OPMIsAvailable();
bool OPMSuspend();
bool OPMResume();

} // namespace Quorinfo_ns
