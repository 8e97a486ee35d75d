/*
 * Keeps one process-wide application object and routes the messages sent to its window. A message
 * is either a registration request, answered by the object's own handler, or passed on to the
 * windows registered for its id. Registrations hold weak pointers, so a destroyed window needs no
 * explicit removal.
 */
#include "AppBusStandin.h"

namespace Quorapp {

namespace {
TAppBusStandin* g_app = nullptr;
}

IQuorApp* GetProcessQuorApp()
{
    return g_app;
}

TAppBusStandin::TAppBusStandin()
    : m_window([this](uint32_t msg, quintptr wParam, intptr_t lParam) {
          return HandleMessage(msg, wParam, lParam);
      })
{
    g_app = this;
}

TAppBusStandin::~TAppBusStandin()
{
    // Only the current object clears the pointer, so destroying an older one leaves a newer one in
    // place.
    if (g_app == this)
        g_app = nullptr;
}

bool TAppBusStandin::SetMessageDispatching(uint32_t messageID, platform::MsgTarget* window, bool on, uint8_t)
{
    if (!window)
        return false;
    auto& windows = m_registered[messageID];
    // Drops the entries whose window has been destroyed since.
    windows.removeAll(QPointer<platform::MsgTarget>());
    const bool present = windows.contains(window);
    // Adding a present window or removing an absent one changes nothing and answers false, so a
    // window is never listed twice.
    if (on == present)
        return false;
    if (on)
        windows.append(window);
    else
        windows.removeAll(window);
    return true;
}

int TAppBusStandin::RegisteredCount(uint32_t messageID) const
{
    int count = 0;
    for (const auto& window : m_registered.value(messageID))
        if (window)
            ++count;
    return count;
}

intptr_t TAppBusStandin::HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg == WM_QUOR_DISPATCH) {
        const auto* request = reinterpret_cast<const TDispatchRequest*>(wParam);
        if (!request)
            return 0;
        return uint8_t(
            SetMessageDispatching(request->MessageID, request->Window, request->On != 0, request->EnableID));
    }
    if (m_ownHandler) {
        if (const intptr_t result = m_ownHandler(msg, wParam, lParam))
            return result;
    }
    intptr_t result = 0;
    // A copy: a handler may change the registrations.
    const auto windows = m_registered.value(msg);
    for (const auto& window : windows)
        if (window)
            result |= window->send(msg, wParam, lParam);
    return result;
}

} // namespace Quorapp
