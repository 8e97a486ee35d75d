#pragma once
// The program's controller container: announces each controller to the
// application exactly once (WM_USER+202) and takes that back (WM_USER+203),
// and gives its controllers the application's edit clipboard. Main thread only.
#include "IQuorKR5EC_Container.h"
#include "TQuorECContainerBase.h"

class TQuorEditControllerBase;

class TQuorECContainerKR5Base : public TQuorECContainerBase, public IQuorKR5EC_Container
{
public:
    static constexpr uint32_t kMsgControllerCreated = 0x400 + 202;
    static constexpr uint32_t kMsgControllerReleased = 0x400 + 203;

    IQuorEditClipboard* GetClipboard() override;
    // Null: every controller of the set (each initialised again).
    void ActivateControllers(IQuorEditController* controller) override;
    void DeactivateControllers(IQuorEditController* controller) override;
    // The application published by its constructor.
    IQuorKR5App* GetKR5App() override;

private:
    void Announce(TQuorEditControllerBase* controller);
    void Unannounce(TQuorEditControllerBase* controller);
    void SendToApp(uint32_t msg, TQuorEditControllerBase* controller);
};
