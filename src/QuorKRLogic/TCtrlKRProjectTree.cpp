/*
 * Shows the project's objects as a tree and turns both selection changes and outside navigation
 * requests into one navigated object, which the base class keeps. A request, by message or through
 * NavigateTo, runs as kActionNavigate and ends in SetSelectedBO; a selection change calls
 * SetSelectedBO directly unless that action is already running. While there is a project, a timer
 * redraws the device rows, whose text and image are worked out from DeviceState on demand.
 * Controllers announced by message are linked as masters, and the states of their actions come
 * back through DoOnNotifyActionState, where the tree gives up, restores or rebuilds its entries.
 */
#include "TCtrlKRProjectTree.h"

#include "ITFTScheme.h"

#include "IQuorKR5App.h"
#include "KRControllerKinds.h"
#include "TKRFrameInfo.h"

#include "TAutoSelectFirst.h"
#include "TQuorEditCtrlDragObject.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ITalkbackSystem.h"
#include "IScriptLUA.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IQuorKRAppBase.h"
#include "KRRedirector.h"
#include "KeyCarrierCollector.h"
#include "QuorEditObjectDummy.h"
#include "TQuorCommunicationClient.h"
#include "TreeObject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorApp.h"
#include "QuorPropertyManager.h"
#include "UID.h"

#include <QTimer>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// The action sets with which the tree follows the controllers announced to it.
const TQuorECActionSet& DevicePropertyActions()
{
    // Actions 7 and 8 have their own branches in DoOnNotifyActionState; 58 has none there and goes
    // on to the base class.
    static const TQuorECActionSet actions{7, 8, 58};
    return actions;
}
const TQuorECActionSet& WizardActions()
{
    static const TQuorECActionSet actions{7, 8};
    return actions;
}
// Action 1 is followed only for the mixers, matching the fromMixers test on its branch in
// DoOnNotifyActionState.
const TQuorECActionSet& MixerActions()
{
    static const TQuorECActionSet actions{1, 7, 8};
    return actions;
}
const TQuorECActionSet& RemoveActions()
{
    static const TQuorECActionSet actions{7};
    return actions;
}

constexpr uint32_t kLinkFlags = 0x140;
constexpr uint32_t kNoConfig = 0xFFFFFFFF;

// Gives null both for a null object and for one of another kind, so callers need to test only the
// result.
IKRObject* KRObjectOf(IQuorEditObject* object)
{
    return object ? dynamic_cast<IKRObject*>(object) : nullptr;
}

} // namespace

// Selects the first object only while editing, restoring or waking up, and only when nothing is
// selected.
class TCtrlKRProjectTree::TASCtrlKRProjectTree : public TAutoSelectFirst
{
public:
    using TAutoSelectFirst::PerformSelect;
    bool PerformSelect(TQuorEditControllerBase* controller, const TQuorECIndexSet& indices,
                       TQuorEditControllerAction action) override
    {
        // Without a controller the mode becomes cmOff, which fails the mode test, so
        // GetSelectedCount is not reached on a null pointer.
        const int32_t mode = controller ? controller->GetEditMode() : cmOff;
        if ((mode != cmEdit && mode != cmRestore && mode != cmWakeUp) || controller->GetSelectedCount() != 0)
            return false;
        return TAutoSelectFirst::PerformSelect(controller, indices, action);
    }
};

TCtrlKRProjectTree::TCtrlKRProjectTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TCtrlKRProjectBase(container, init), FAutoSelector(std::make_unique<TASCtrlKRProjectTree>())
{
    // The base class gets a bare pointer; FAutoSelector stays the owner, and the destructor
    // withdraws the pointer before the member goes.
    SetAutoSelector(FAutoSelector.get());
    FSupportedActions.set(kActionNavigate);
    // Escape does not clear the tree's selection.
    FSupportedActions.reset(51);
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(kRefreshInterval);
    // The lambda holds a bare this and the connection lives as long as the timer, so the timer
    // must not outlive the tree. It is only set up here; InitContext starts it.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { RefreshDeviceRows(); });
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgProjectNotification, GetHandle(), true, true);
}

TCtrlKRProjectTree::~TCtrlKRProjectTree()
{
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgProjectNotification, GetHandle(), false, false);
    // Ends the connection that calls into this object before the rest is torn down.
    FTimer.reset();
    // Members are destroyed before the base class destructor runs, so the base would otherwise be
    // left holding a pointer to a deleted selector.
    SetAutoSelector(nullptr);
}

QString TCtrlKRProjectTree::GetElementName()
{
    IQuorEditObject* selected = GetSelectedObject();
    return selected ? selected->GetName() : QStringLiteral("Project DataObject");
}

bool TCtrlKRProjectTree::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    return action == kActionNavigate || TCtrlKRProjectBase::IsActionEnabled(action, params);
}

QString TCtrlKRProjectTree::GetActionName(TQuorEditControllerAction action)
{
    if (action == kActionNavigate)
        return QStringLiteral("Navigate Project by BO-context");
    return TCtrlKRProjectBase::GetActionName(action);
}

bool TCtrlKRProjectTree::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                    bool& handled, bool& updateView)
{
    if (action != kActionNavigate)
        return TCtrlKRProjectBase::DoOnAction(action, params, handled, updateView);
    // Set before the checks, so a navigation with unusable params still counts as handled and
    // merely returns false.
    handled = true;
    // Exactly one carried block object is shown; anything else does nothing.
    if (!params || params->Objects().Size() != 1)
        return false;
    IBlockObject* object = GetBlockObject(&params->Objects()[0]);
    if (!object || !IBlockObject::IsBlockObject(object))
        return false;
    // The object was read out above because the entry it came from is dropped here.
    params->ClearObjects();
    return SetSelectedBO(object);
}

void TCtrlKRProjectTree::InitOptions()
{
    TCtrlKRProjectBase::InitOptions();
    FOptions.set(4);
}

bool TCtrlKRProjectTree::InitContext(TQuorEditControllerBase* remote)
{
    const bool changed = TCtrlKRProjectBase::InitContext(remote);
    // Read after the base class has dealt with the new context. Starting a timer that already runs
    // restarts its interval.
    if (GetProject())
        FTimer->start();
    else
        FTimer->stop();
    return changed;
}

bool TCtrlKRProjectTree::IsObjectSelectable(IQuorEditObject* object)
{
    // With option 100 set, the project root is selectable whatever the base class would answer.
    // Both sides are compared as block objects, so the same object reached through different
    // interfaces still matches.
    if (FOptions.test(100) && object) {
        IKRProject* project = GetProject();
        IKRObject* kr = KRObjectOf(object);
        if (project && kr && kr->AsBO() == project->AsKRO()->AsBO())
            return true;
    }
    return TCtrlKRProjectBase::IsObjectSelectable(object);
}

void TCtrlKRProjectTree::DoOnSelectChange()
{
    // Navigating selects an entry itself, which leads back here. Without this test, navigating to
    // a key would be overwritten at once by the IO unit whose entry stands for it. An empty
    // selection leaves the navigated object unchanged.
    if (!IsNavigating())
        if (TListObject* entry = GetFirstSelectedEntry())
            if (IBlockObject* object = GetBlockObject(entry))
                SetSelectedBO(object);
    TCtrlKRProjectBase::DoOnSelectChange();
}

// Returns 0 alike for no project, no block object and no client, so callers see one "nothing
// known" value. A lookup that has been set takes precedence over the client.
uint32_t TCtrlKRProjectTree::DeviceState(IBaseDevice* device)
{
    IKRProject* project = GetProject();
    IBlockObject* block = device && device->AsKRO() ? device->AsKRO()->AsBO() : nullptr;
    if (!project || !block)
        return 0;
    const uint32_t projectID = project->GetProjectIDCode();
    const auto deviceID = uint8_t(block->GetID());
    if (FStateLookup)
        return FStateLookup(projectID, deviceID);
    IQuorKR5App* app = GetKR5App();
    IQuorCommunicationClient* client = app ? app->GetCommunicationClient() : nullptr;
    return client ? client->GetDeviceTimeStamp(projectID, deviceID) : 0;
}

int TCtrlKRProjectTree::GetImageIndex(IQuorEditObject* object, int)
{
    // Only the devices directly below the project root show the state's image: their parent's
    // parent is the controller itself.
    IQuorEditObject* parent = object ? GetParentObject(object) : nullptr;
    // For the chain tree, project, device, the device's parent is the project and the project's
    // parent is this controller. A device one level deeper has the project as its grandparent and
    // gets no image.
    if (!parent || GetParentObject(parent) != static_cast<IQuorEditObject*>(this))
        return -1;
    IKRObject* kr = KRObjectOf(object);
    auto* device = kr ? dynamic_cast<IBaseDevice*>(kr) : nullptr;
    return device && DeviceState(device) == kNoConfig ? 0 : -1;
}

QString TCtrlKRProjectTree::GetCellText(IQuorEditObject* object, int)
{
    IKRObject* kr = KRObjectOf(object);
    // Tree objects carry their own display name; the rest get a caption from the tests below,
    // where the first matching type wins and no match gives an empty text.
    if (kr && dynamic_cast<ITreeObject*>(kr)) {
        QString text = kr->GetDisplayName();
        if (auto* device = dynamic_cast<IBaseDevice*>(kr)) {
            const uint32_t stamp = DeviceState(device);
            // Must come before the nonzero test, since kNoConfig is nonzero too. With LastChange
            // 500, a stamp of 500 reads "Online", 480 reads "Modified", and 0 adds nothing to the
            // name.
            if (stamp == kNoConfig)
                text += QStringLiteral(", No config");
            else if (stamp != 0)
                text += stamp == kr->AsPropertyManager()->GetPropUInt32(QStringLiteral("LastChange"))
                            ? QStringLiteral(", Online")
                            : QStringLiteral(", Modified");
        }
        return text;
    }
    // The caption depends on the class ID alone, so vectors of the same class read the same.
    auto vectorCaption = [](IBaseObjectVector* vector) {
        IQuorKR5App* app = GetKR5App();
        return vector && app ? app->GetGUIEditorInfo(vector->GetClassID()).Caption : QString();
    };
    if (auto* vector = object ? dynamic_cast<IBaseObjectVector*>(object) : nullptr)
        return vectorCaption(vector);
    // A redirector whose source is not a vector falls through to the tests below.
    if (auto* redirector = object ? dynamic_cast<IKRRedirector*>(object) : nullptr)
        if (auto* target = dynamic_cast<IBaseObjectVector*>(redirector->GetSource()))
            return vectorCaption(target);
    if (object && dynamic_cast<ITalkbackSystem*>(object))
        return QStringLiteral("Talkback");
    if (object && dynamic_cast<IKeyCarrierCollector*>(object))
        return QStringLiteral("Virtual Keys");
    if (object && dynamic_cast<ITFTScheme*>(object))
        return QStringLiteral("TFT Views");
    if (object && dynamic_cast<IScriptLUA*>(object))
        return QStringLiteral("Quor Script");
    return QString();
}

void TCtrlKRProjectTree::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    IKRProject* project = GetProject();
    if (!project || !list)
        return;
    // The root level holds just the project; each deeper level is filled from its parent. A parent
    // that is not an ITreeObject adds nothing and so stays a leaf.
    if (level == 0) {
        list->Add(TListObject(project->AsKRO()->AsEditObject()));
        return;
    }
    IQuorEditObject* object = parent ? parent->GetEditObject() : nullptr;
    if (auto* tree = object ? dynamic_cast<ITreeObject*>(object) : nullptr)
        FillEditObjectList(tree, list);
}

void TCtrlKRProjectTree::RefreshDeviceRows()
{
    IKRProject* project = GetProject();
    IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
    if (!devices)
        return;
    TQuorECIndexSet rows;
    for (uint32_t i = 0; i < devices->Size(); ++i) {
        // Rows are looked up afresh on each tick because entries may have moved since the last
        // one. The index starts at -1 for each device so that an earlier device's row cannot carry
        // over, and devices without an entry are skipped.
        int32_t index = -1;
        if (FindObject(devices->GetByIndex(i), index, nullptr) && index >= 0)
            rows.insert(uint32_t(index));
    }
    if (!rows.empty())
        RefreshObjects(rows);
}

bool TCtrlKRProjectTree::NavigateTo(IBlockObject* object)
{
    // No nested navigation.
    if (IsNavigating())
        return false;
    TQuorEditCtrlDragObject* params = nullptr;
    {
        const bool notifying = GetNotifyFocusedObject();
        // Puts the former setting back when the block is left, even by an exception, so the
        // notification is off only while the params are created.
        struct TRestore
        {
            TCtrlKRProjectTree* tree;
            bool notifying;
            ~TRestore() { tree->SetNotifyFocusedObject(notifying); }
        } restore{this, notifying};
        SetNotifyFocusedObject(false);
        params = CreateActionParams(kActionNavigate, nullptr, false, false);
    }
    if (!params)
        return false;
    // A null object adds nothing, and DoOnAction rejects params that do not hold exactly one
    // object.
    if (object)
        params->AddObject(object, false, nullptr);
    const bool result = ExecuteAction(kActionNavigate, params);
    // Must follow ExecuteAction, since DoOnAction reads the object out of these params.
    params->Reset();
    return result;
}

// The node and the object differ where another entry stands for the object: for a key, node gives
// its IO unit. Categories other than kCategoryProject get none.
IBlockObject* TCtrlKRProjectTree::GetNavigatedObject(uint32_t category, bool onlyWhileNavigating, bool node)
{
    if (category != kCategoryProject || (onlyWhileNavigating && !IsNavigating()))
        return nullptr;
    IBlockObject* object = node ? GetNavigationNode() : GetNavigatedBO();
    return object && IBlockObject::IsBlockObject(object) ? object : nullptr;
}

bool TCtrlKRProjectTree::GetSelectionPath(TUID& path)
{
    TListObject* entry = GetFirstSelectedEntry();
    IBlockObject* object = entry ? GetBlockObject(entry) : nullptr;
    return object && object->GetUID(path);
}

void TCtrlKRProjectTree::LinkTo(TQuorEditControllerBase* controller)
{
    // Keeps the tree from becoming its own master if its own creation is announced to it.
    if (!controller || controller == this)
        return;
    const TQuorECActionSet* actions = nullptr;
    switch (controller->GetControllerTypeID()) {
    case kCtrlKindDevice:
        actions = &DevicePropertyActions();
        break;
    case 0x01120069:
    case kCtrlKindWizard:
        actions = &WizardActions();
        break;
    case kCtrlKindVMixers:
        actions = &MixerActions();
        break;
    default:
        // Controllers of other kinds are followed only for action 7, and those that do not support
        // it are not linked at all.
        if (controller->IsActionSupported(7))
            actions = &RemoveActions();
        break;
    }
    if (actions)
        SetMasterLink(controller, true, kLinkFlags, *actions);
}

intptr_t TCtrlKRProjectTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case kMsgProjectNotification:
        if (wParam == 0 && lParam) {
            // The sender must pass exactly an IQuorClass pointer, because reinterpret_cast adjusts
            // nothing; the dynamic_cast then finds the KR object from there.
            auto* object = dynamic_cast<IKRObject*>(reinterpret_cast<IQuorClass*>(lParam));
            int32_t index = -1;
            if (object && FindObject(object->AsBO(), index, nullptr) && index >= 0)
                RefreshObjects(TQuorECIndexSet{uint32_t(index)});
        }
        return 0;
    case kMsgControllerCreated:
        LinkTo(reinterpret_cast<TQuorEditControllerBase*>(wParam));
        return 1;
    case kMsgNavigate:
        return NavigateTo(reinterpret_cast<IBlockObject*>(wParam)) ? 1 : 0;
    case kMsgGetNavigated:
        // Either place may be left out. A given one is always written, with null when nothing is
        // navigated, and the answer does not depend on a navigation being under way.
        if (wParam)
            *reinterpret_cast<IBlockObject**>(wParam) = GetNavigatedObject(kCategoryProject, false, false);
        if (lParam)
            *reinterpret_cast<IBlockObject**>(lParam) = GetNavigatedObject(kCategoryProject, false, true);
        return 1;
    default:
        return TCtrlKRProjectBase::DoHandleECMsg(msg, wParam, lParam);
    }
}

void TCtrlKRProjectTree::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                               TQuorEditControllerAction action, int32_t state,
                                               TQuorEditCtrlDragObject* params)
{
    const bool fromMixers = master && master != this && master->GetControllerTypeID() == kCtrlKindVMixers;
    if (master && master != this) {
        // Entries are given up before the master's action 7 changes the objects. For the mixers
        // the whole tree hibernates; for other masters only the navigation entries are emptied,
        // while their UIDs stay for the restore.
        if (action == 7 && state == eatActionBegin) {
            if (fromMixers && GetEditMode() != cmSleep)
                Hibernate();
            else
                ForgetNavigation();
            return;
        }
        // Counterpart of the begin branch: a sleeping tree is woken for the mixers, otherwise the
        // navigation is looked up again by the kept UIDs.
        if (action == 7 && state == eatActionDone) {
            if (fromMixers && GetEditMode() == cmSleep)
                WakeUp(this);
            else
                RestoreNavigation();
            return;
        }
        // Only the text of one row can differ here, so the row is refreshed and the list is not
        // rebuilt.
        if (action == 8 && state == eatActionSucceded) {
            if (params && params->Objects().Size() == 1)
                if (IKRObject* renamed = KRObjectOf(params->Objects()[0].GetEditObject())) {
                    int32_t index = -1;
                    if (FindObject(renamed->AsBO(), index, nullptr) && index >= 0)
                        RefreshObjects(TQuorECIndexSet{uint32_t(index)});
                }
            return;
        }
        if (action == 1 && state == eatActionSucceded && fromMixers) {
            TListObject* entry = GetFirstSelectedEntry();
            // The block object is remembered instead of the entry, because the rebuild below
            // replaces the entries.
            IBlockObject* selected = entry ? GetBlockObject(entry) : nullptr;
            // Held until the return, so the rebuild and the reselection fall under one lock.
            TECGUILockScope lock(this);
            UpdateObjectsList();
            int32_t index = -1;
            if (selected)
                if (IQuorEditObject* again = FindObject(selected, index, nullptr))
                    Select(again, true);
            return;
        }
    }
    // Reached for the tree's own actions and for master states without a branch above; the handled
    // ones return without calling the base class.
    TCtrlKRProjectBase::DoOnNotifyActionState(master, sender, action, state, params);
}
