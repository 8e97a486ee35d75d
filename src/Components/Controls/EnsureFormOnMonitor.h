#pragma once
// Brings a window back on screen when a monitor that held it went away or the user dragged it
// off: a window whose rectangle, 50 pixels in from every edge, meets no monitor is centred on the
// primary screen. A maximised window is left alone.
//
// Threads: main thread only.
class QWidget;

namespace Quor_ctrls {

// The margin that must lie on some monitor for a window to count as reachable.
inline constexpr int kOnMonitorMargin = 50;

// True when the window was moved.
bool EnsureFormOnMonitor(QWidget* form);

} // namespace Quor_ctrls
