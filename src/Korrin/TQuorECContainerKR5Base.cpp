#include "TQuorECContainerKR5Base.h"

#include "IQuorApp.h"
#include "IQuorKR5App.h"
#include "IQuorKRAppBase.h"
#include "MsgTarget.h"
#include "TQuorEditControllerBase.h"

IQuorEditClipboard* TQuorECContainerKR5Base::GetClipboard()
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
    controller->GetOptions()->set(ecoActive);
    SendToApp(kMsgControllerCreated, controller);
}

void TQuorECContainerKR5Base::Unannounce(TQuorEditControllerBase* controller)
{
    controller->GetOptions()->reset(ecoActive);
    controller->SetEditMode(cmOff);
    SendToApp(kMsgControllerReleased, controller);
}

void TQuorECContainerKR5Base::ActivateControllers(IQuorEditController* face)
{
    if (TQuorEditControllerBase* controller = face ? face->GetSelf() : nullptr) {
        if (Contains(controller) && !controller->GetOptions()->test(ecoActive))
            Announce(controller);
        return;
    }
    // A copy: announcing may make or release controllers of this container.
    const auto controllers = Controllers();
    for (TQuorEditControllerBase* member : controllers) {
        if (!Contains(member))
            continue;
        member->Initialize();
        if (!member->GetOptions()->test(ecoActive))
            Announce(member);
    }
}

void TQuorECContainerKR5Base::DeactivateControllers(IQuorEditController* face)
{
    if (TQuorEditControllerBase* controller = face ? face->GetSelf() : nullptr) {
        if (Contains(controller) && controller->GetOptions()->test(ecoActive))
            Unannounce(controller);
        return;
    }
    const auto controllers = Controllers();
    for (TQuorEditControllerBase* member : controllers)
        if (Contains(member) && member->GetOptions()->test(ecoActive))
            Unannounce(member);
}
