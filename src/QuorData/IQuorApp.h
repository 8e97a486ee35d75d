#pragma once
// The process's application object as every library sees it: the component
// registry, its services and the application window with its message bus.
// The object itself lives in QuorApp (TQuorAppBase); this lower layer only
// knows the interface and the process pointer, so the data core can reach the
// application window without depending on the application framework.
// Main thread only, unless an operation says otherwise.
#include "QuorClassID.h"

#include <QString>

#include <cstdint>

namespace platform {
class MsgTarget;
}
namespace Bo_ns {
class IObjectTagManager;
}
namespace Inst_ns {
class IQuorInstaller;
}
class IQuorEditorContainerProvider;

namespace Quorapp {

class IQuorAppService;
struct TQuorAppServiceInfo;

// Message ids of the application window.
enum : uint32_t
{
    WM_USER = 0x400,
    WM_QUOR_GETOBJECTBYUID = WM_USER + 1,        // wParam: a TUIDLookupRecord*
    WM_QUOR_DISPATCH = WM_USER + 2,              // wParam: a TQuorMsgDispatchRequest*
    WM_QUOR_PROJECTDATACHANGED = WM_USER + 0x34, // wParam: change code, lParam: an IQuorClass* or 0
};

// Asks the application window to pass a message id on to a window, or to stop
// (sent as WM_QUOR_DISPATCH from any thread; it lives until the send returns).
struct TQuorMsgDispatchRequest
{
    platform::MsgTarget* Window = nullptr;
    uint32_t MessageID = 0;
    uint8_t On = 0;     // non-zero: register
    uint8_t Enable = 0; // non-zero: enable the id too
};

using TVersionCallback = uint32_t (*)();

class IQuorApp
{
public:
    // Starts every component that is not on demand, in registration order.
    virtual bool StartUp() = 0;
    // Starts the first component of that name (letter case ignored).
    virtual bool StartComponent(const QString& name) = 0;
    // Stops the started components in reverse registration order.
    virtual void ShutDown() = 0;
    virtual bool IsInactive() = 0;
    virtual bool RegisterComponent(const TQuorAppServiceInfo& info) = 0;
    // Counts one user of the component found; balance every call with ReleaseService.
    virtual IQuorAppService* GetService(const Bo_ns::TQuorClassID& id, bool start) = 0;
    virtual bool ReleaseService(IQuorAppService* service, const Bo_ns::TQuorClassID& id) = 0;
    // The application window; null before the first component starts and after it stops.
    virtual platform::MsgTarget* GetHandle() = 0;
    virtual bool SetMessageDispatching(uint32_t messageID, platform::MsgTarget* window, bool on,
                                       bool enable) = 0;
    virtual IQuorEditorContainerProvider* GetEditorContainerProvider() = 0;
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;
    virtual double GetScaleFactor() = 0;
    virtual uint32_t GetAppVersion() = 0;
    virtual QString GetLockFileName() = 0;
    virtual bool SetQuorMode(int mode) = 0;
    virtual int GetQuorMode() = 0;
    virtual bool SetVersionCallback(TVersionCallback callback) = 0;
    virtual Inst_ns::IQuorInstaller* GetInstaller() = 0;
    virtual ~IQuorApp() = default;
};

// The process's application object, or null before it is built and after it is
// gone. Any thread may ask; only the application object sets it.
IQuorApp* GetProcessQuorApp();
void SetProcessQuorApp(IQuorApp* app);

} // namespace Quorapp
