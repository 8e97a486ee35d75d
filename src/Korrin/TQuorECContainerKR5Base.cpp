#include "TQuorECContainerKR5Base.h"

#include "IQuorApp.h"
#include "IQuorKR5App.h"
#include "IQuorKRAppBase.h"
#include "MsgTarget.h"

IQuorEditClipboard* TQuorECContainerKR5Base::GetContainerClipboard()
{
    IQuorKR5App* app = GetKR5App();
    return app ? app->GetClipBoard() : nullptr;
}

IQuorKR5App* TQuorECContainerKR5Base::GetKR5App()
{
    return GetQuorKR5App();
}

void TQuorECContainerKR5Base::SendToApp(uint32_t msg, TQuorEditControllerBase* controller)
{
    IQuorKR5App* app = GetKR5App();
    Quorapp::IQuorApp* process = app ? app->AsKRBase()->AsAppAPI() : nullptr;
    if (platform::MsgTarget* window = process ? process->GetHandle() : nullptr)
        window->send(msg, quintptr(controller), 0);
}

void TQuorECContainerKR5Base::Announce(TQuorEditControllerBase* controller)
{
    controller->Options().set(ecoAnnounced);
    SendToApp(kMsgControllerCreated, controller);
}

void TQuorECContainerKR5Base::Unannounce(TQuorEditControllerBase* controller)
{
    controller->Options().reset(ecoAnnounced);
    controller->SetEditMode(cmOff);
    SendToApp(kMsgControllerReleased, controller);
}

void TQuorECContainerKR5Base::AddController(TQuorEditControllerBase* controller)
{
    if (controller) {
        if (Contains(controller) && !controller->Options().test(ecoAnnounced))
            Announce(controller);
        return;
    }
    // A copy: announcing may make or release controllers of this container.
    const auto controllers = Controllers();
    for (TQuorEditControllerBase* member : controllers) {
        if (!Contains(member))
            continue;
        member->Initialize();
        if (!member->Options().test(ecoAnnounced))
            Announce(member);
    }
}

void TQuorECContainerKR5Base::RemoveController(TQuorEditControllerBase* controller)
{
    if (controller) {
        if (Contains(controller) && controller->Options().test(ecoAnnounced))
            Unannounce(controller);
        return;
    }
    const auto controllers = Controllers();
    for (TQuorEditControllerBase* member : controllers)
        if (Contains(member) && member->Options().test(ecoAnnounced))
            Unannounce(member);
}
