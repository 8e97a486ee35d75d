#pragma once
// The server's own window messages (all posted, none answered) and the one
// that the configuration program sends across: "show the main window". Across
// processes it travels as a control request with the message's number on the
// server's automation endpoint; wParam and lParam are its two arguments.
#include <QString>

#include <cstdint>

namespace Kestra_wm {

inline constexpr std::uint32_t kWmUser = 0x400;
inline constexpr std::uint32_t QUOR_WM_SHOW_LOGFILE = kWmUser + 1001;
inline constexpr std::uint32_t QUOR_WM_SHOW_MAINWINDOW = kWmUser + 1002;
inline constexpr std::uint32_t QUOR_WM_UPDATEDEVICES = kWmUser + 1003;
inline constexpr std::uint32_t QUOR_WM_COMCLIENT_GONE = kWmUser + 1004;
inline constexpr std::uint32_t QUOR_WM_IF_COM_KEEPALIVE_DELETE = kWmUser + 1005;

// Asks the user's running server to show its main window (wParam 1, lParam 0) without waiting for
// it to do so; false when no server answers on the endpoint.
bool PostShowMainWindow(const QString &endpoint);

} // namespace Kestra_wm
