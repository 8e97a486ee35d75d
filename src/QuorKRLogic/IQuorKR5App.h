#pragma once
// The configuration program's interface, used by forms, frames and
// controllers: clipboard, settings, selected device, editor configuration,
// DSP-fitting relevance of actions, main form and communication client.
// Main thread only.
#include "IQuorEditClipboard.h"
#include "QuorClassID.h"
#include "TKRFrameInfo.h"

class TQuorEditCtrlDragObject;

class IKRConfig;
class IQuorAppNavigate;
class IQuorCommunicationClient;
class QWidget;
namespace Bo_ns {
class IBlockObject;
}
namespace Krd_ns {
class IBaseDevice;
class IQuorKRAppBase;
} // namespace Krd_ns
namespace Quorapp {
class IQuorAppService;
}

class IQuorKR5App
{
public:
    virtual Quorapp::IQuorAppService* AsAppService() = 0;
    virtual Krd_ns::IQuorKRAppBase* AsKRBase() = 0;
    virtual IQuorEditClipboard* GetClipBoard() = 0;
    virtual IKRConfig* GetConfig() = 0;
    // The device with sibling ID 64 of the active project; null when there is none.
    virtual Krd_ns::IBaseDevice* GetSelectedDevice() = 0;
    virtual Bo_ns::IBlockObject* GetProjectTreeSelection(bool second) = 0;
    // Asks the project tree to show the object; true when it was shown.
    virtual bool RunProjectTreeAction(Bo_ns::IBlockObject* object) = 0;
    virtual IQuorCommunicationClient* GetCommunicationClient() = 0;
    virtual void RegisterGUIEditorInfo(const Bo_ns::TQuorClassID* classID, const TKRFrameInfo& info) = 0;
    virtual const TKRFrameInfo& GetGUIEditorInfo(const Bo_ns::TQuorClassID* classID) = 0;
    virtual bool IsDSPUpdateFittingAction(uint32_t action, TQuorEditCtrlDragObject* params) = 0;
    virtual QWidget* GetMainForm() = 0;
    virtual IQuorAppNavigate* GetAppNavigate() = 0;
    virtual void SetRestoreTreeSelection(bool on) = 0;
    virtual int GetAppVariant() = 0;
    virtual bool SetNotification(uint32_t message, bool on) = 0;

protected:
    ~IQuorKR5App() = default;
};

// The program's application, published by its constructor; null while none exists.
IQuorKR5App* GetQuorKR5App();
// The application's constructor publishes itself, its destructor (or a failed start) clears it.
void SetQuorKR5App(IQuorKR5App* app);
