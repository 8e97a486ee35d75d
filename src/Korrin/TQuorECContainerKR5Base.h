#pragma once
// The program's controller container: announces each controller to the
// application exactly once (WM_USER+202) and takes that back (WM_USER+203),
// and gives its controllers the application's edit clipboard. Main thread only.
#include "EditorFrameworkStandin.h"
#include "IQuorKR5EC_Container.h"

class TQuorECContainerKR5Base : public TQuorECContainerBase, public IQuorKR5EC_Container
{
public:
    static constexpr uint32_t kMsgControllerCreated = 0x400 + 202;
    static constexpr uint32_t kMsgControllerReleased = 0x400 + 203;

    IQuorEditClipboard* GetContainerClipboard() override;
    // Null: every controller of the set (each initialised again).
    void AddController(TQuorEditControllerBase* controller) override;
    void RemoveController(TQuorEditControllerBase* controller) override;
    // The application published by its constructor.
    IQuorKR5App* GetKR5App() override;

private:
    void Announce(TQuorEditControllerBase* controller);
    void Unannounce(TQuorEditControllerBase* controller);
    void SendToApp(uint32_t msg, TQuorEditControllerBase* controller);
};
