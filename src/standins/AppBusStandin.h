#pragma once
// Stand-in for the application framework's process application object: its
// hidden message window and the message bus that passes a message on to the
// windows registered for its id. Only what the data core calls on is here.
// Main thread only.
#include "MsgTarget.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <cstdint>
#include <functional>

namespace Quorapp {

// Message ids of the application window.
enum : uint32_t
{
    WM_USER = 0x400,
    WM_QUOR_GETOBJECTBYUID = WM_USER + 1,        // wParam: a TUIDLookupRecord*
    WM_QUOR_DISPATCH = WM_USER + 2,              // wParam: a TDispatchRequest*
    WM_QUOR_PROJECTDATACHANGED = WM_USER + 0x34, // wParam: change code, lParam: an IQuorClass* or 0
};

// Asks the application to pass a message id on to a window, or to stop.
struct TDispatchRequest
{
    platform::MsgTarget* Window = nullptr;
    uint32_t MessageID = 0;
    uint8_t On = 0;
    uint8_t EnableID = 0;
};

class IQuorApp
{
public:
    virtual platform::MsgTarget* GetHandle() = 0;
    // Answers whether the registration changed.
    virtual bool SetMessageDispatching(uint32_t messageID, platform::MsgTarget* window, bool on,
                                       uint8_t enableID) = 0;
    virtual int GetQuorMode() = 0;

protected:
    ~IQuorApp() = default;
};

// Null until an application object exists and after it is gone.
IQuorApp* GetProcessQuorApp();

// The stand-in application object: it becomes the process's one while it
// lives. Its own answer to a message comes first (the active project's
// look-up, set by the test or the project code); when that answers 0 the
// message goes to every window registered for its id and the result is the
// OR of their answers.
class TAppBusStandin final : public IQuorApp
{
public:
    using OwnHandler = std::function<intptr_t(uint32_t msg, quintptr wParam, intptr_t lParam)>;

    TAppBusStandin();
    ~TAppBusStandin();

    TAppBusStandin(const TAppBusStandin&) = delete;
    TAppBusStandin& operator=(const TAppBusStandin&) = delete;

    platform::MsgTarget* GetHandle() override { return &m_window; }
    bool SetMessageDispatching(uint32_t messageID, platform::MsgTarget* window, bool on,
                               uint8_t enableID) override;
    int GetQuorMode() override { return 0; }

    void SetOwnHandler(OwnHandler handler) { m_ownHandler = std::move(handler); }
    int RegisteredCount(uint32_t messageID) const;

private:
    intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);

    OwnHandler m_ownHandler;
    QMap<uint32_t, QList<QPointer<platform::MsgTarget>>> m_registered;
    platform::MsgTarget m_window;
};

} // namespace Quorapp
