#include "EditControllersStandin.h"

#include "TQuorECContainerBase.h"

#include "IQuorApp.h"
#include "QuorAppTrace.h"
#include "QuorClassBroker.h"
#include "MsgTarget.h"

namespace {

constexpr uint32_t kMsgControllerCreated = 0x400 + 202;
constexpr uint32_t kMsgControllerReleased = 0x400 + 203;

void sendToApp(uint32_t msg, quintptr wParam)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(msg, wParam, 0);
}

} // namespace

TEditControllerKRBOBase::TEditControllerKRBOBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init,
                                                 uint32_t kind)
    : TQuorEditControllerBase(container, init), m_kind(kind)
{
}

void TEditControllerKRBOBase::Initialize()
{
    ++m_initializeCount;
    TQuorEditControllerBase::Initialize();
}

void TEditControllerKRBOBase::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                                    TQuorEditControllerAction action, int32_t state,
                                                    TQuorEditCtrlDragObject* params)
{
    if (master != this)
        ++m_notifiedCount;
    TQuorEditControllerBase::DoOnNotifyActionState(master, sender, action, state, params);
}

TCtrlKRProjectTree::TCtrlKRProjectTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init, kCtrlKindProjectTree)
{
    SetSupportedActions({4, 7, 100, 101, 102, 103, 104, 105, kActionRun});
}

bool TCtrlKRProjectTree::SelectByUID(const Bo_ns::TUID& path)
{
    m_selection = std::make_unique<Bo_ns::TUID>(path);
    return true;
}

bool TCtrlKRProjectTree::GetSelectionPath(Bo_ns::TUID& path) const
{
    if (!m_selection)
        return false;
    path = *m_selection;
    return true;
}

intptr_t TCtrlKRProjectTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case kMsgLinkController:
        if (wParam)
            m_linked.push_back(reinterpret_cast<TQuorEditControllerBase*>(wParam));
        return 1;
    case kMsgRunAction:
        ++m_runs;
        return 1;
    case kMsgGetSelection:
        if (wParam)
            *reinterpret_cast<void**>(wParam) = m_selectionObjects[0];
        if (lParam)
            *reinterpret_cast<void**>(lParam) = m_selectionObjects[1];
        return 1;
    default:
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    }
}

TEditControllerPropMan::TEditControllerPropMan(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init, kCtrlKindPropMan)
{
}

void TEditControllerPropMan::OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, int16_t level)
{
    auto* element = dynamic_cast<Bo_ns::IQuorEditObject*>(FContext);
    if (level == 0 && element && list)
        list->Add(Bo_ns::TListObject(element, 0, element->GetName()));
}

IQuorEditController* TKRCtrlFactory::CreateController(IQuorEC_Container* container, uint32_t kind,
                                                      TQuorEditCtrlBaseInit* initialRecord)
{
    TQuorEditControllerBase* controller = nullptr;
    switch (kind) {
    case kCtrlKindProjectTree:
        controller = new TCtrlKRProjectTree(container, initialRecord);
        break;
    case kCtrlKindPropMan:
        controller = new TEditControllerPropMan(container, initialRecord);
        break;
    case kCtrlKindKRBOBase:
    case kCtrlKindOutputFct:
    case kCtrlKindObjGroups:
    case kCtrlKindKeyFunctionTree:
    case kCtrlKindMessages:
    case kCtrlKindClipboardKRData:
        controller = new TEditControllerKRBOBase(container, initialRecord, kind);
        break;
    default:
        return nullptr;
    }
    controller->Initialize();
    if (container)
        container->ActivateControllers(controller);
    else
        sendToApp(kMsgControllerCreated, quintptr(controller));
    return controller;
}

bool TKRCtrlFactory::ReleaseController(IQuorEC_Container* container, IQuorEditController* face)
{
    TQuorEditControllerBase* controller = face ? face->GetSelf() : nullptr;
    if (!controller)
        return false;
    if (container) {
        container->DeactivateControllers(controller);
        container->UnregisterController(controller);
    } else {
        sendToApp(kMsgControllerReleased, quintptr(controller));
    }
    controller->SetEditMode(cmOff);
    delete controller;
    return true;
}

IQuorEC_Container* TKRCtrlFactory::CreateContainer(QObject*)
{
    return new TQuorECContainerBase();
}

void TKRCtrlFactory::DeleteContainer(IQuorEC_Container* container)
{
    delete dynamic_cast<TQuorECContainerBase*>(container);
}

bool RegisterKRLogicTypes()
{
    static bool registered = false;
    if (registered)
        return true;
    if (!Bo_ns::GetQuorClassBroker()) {
        Quorapp::internal::Trace(kTraceKRLogicTypes,
                                 u"Class Broker need to be initialized before register KRLogic types!");
        return false;
    }
    registered = true;
    return true;
}
