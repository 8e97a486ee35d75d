/*
 * Lists the devices of the context's project, runs the add, duplicate, clone and delete actions on
 * them and remembers what was navigated to. InitContext stores the project and its device limit,
 * on which the list and the action checks rely. Navigation is kept as two handles, the object and
 * the node that stands for it, each with a saved UID. SetSelectedBO writes all four, DoWakeUp
 * rebuilds the handles from the UIDs, and SelectByUID stores just the object's UID when the list
 * cannot show it yet.
 */
#include "TCtrlKRProjectBase.h"

#include "ITFTControl.h"

#include "IQuorKR5App.h"

#include "EditControllerTrace.h"
#include "TQuorEditCtrlDragObject.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "VirtualKeysCarrier.h"
#include "IQuorKRAppBase.h"
#include "KRProjectManager.h"

#include "BOBaseVector.h"
#include "IQuorApp.h"
#include "IUndoManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// A virtual key carrier is shown with the virtual mixer it belongs to; none for other objects or a
// carrier of no mixer.
template <class T> IBlockObject* VirtualMixerObjectOf(T* object)
{
    // A null object fails this cast as well, so GetNodeObject can pass a carrier it has not
    // checked.
    if (!dynamic_cast<IVirtualKeysCarrier*>(object))
        return nullptr;
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(object);
    IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
    IKRObject* owner = mixer ? mixer->AsKRO() : nullptr;
    return owner ? owner->AsBO() : nullptr;
}

// The device kinds the project manager adds for the add actions.
quint32 deviceKindOfAction(TQuorEditControllerAction action)
{
    // The result 0 also means "not an add action", which isAddAction relies on. A new add action
    // needs its case here, or it is neither enabled nor run as one.
    switch (action) {
    case TCtrlKRProjectBase::kActionAddThirdParty: return 6;
    case TCtrlKRProjectBase::kActionAddNet: return 7;
    case TCtrlKRProjectBase::kActionAdd61RB: return 10;
    case TCtrlKRProjectBase::kActionAdd61KV: return 8;
    case TCtrlKRProjectBase::kActionAdd61MZ: return 9;
    case TCtrlKRProjectBase::kActionAddPlemora: return 13;
    default: return 0;
    }
}

bool isAddAction(TQuorEditControllerAction action)
{
    return deviceKindOfAction(action) != 0;
}

TBlockObjectHandle handleOf(IBlockObject* object)
{
    // The cast gives null for a null object and for one that is not a TBlockObject, and the handle
    // then refers to nothing.
    return TBlockObjectHandle(dynamic_cast<TBlockObject*>(object));
}

void saveUID(IBlockObject* object, TUID& uid)
{
    // Cleared first, so that a null object leaves an empty UID behind; readers test Count() and
    // take 0 as nothing saved.
    uid.Clear();
    if (object)
        object->GetUID(uid);
}

} // namespace

TCtrlKRProjectBase::TCtrlKRProjectBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    for (TQuorEditControllerAction action : {7, 107, 108, 109})
        FSupportedActions.set(action);
    // Every device action is one undo step; the adds report success only with a new device.
    for (TQuorEditControllerAction action : {100, 101, 102, 103, 104, 107, 108, 109})
        FUndoActions.set(action);
}

TCtrlKRProjectBase::~TCtrlKRProjectBase() = default;

uint32_t TCtrlKRProjectBase::GetControllerTypeID()
{
    return kControllerTypeID;
}

QString TCtrlKRProjectBase::GetElementName()
{
    return FProject ? QStringLiteral("Device") : QStringLiteral("No Project Conext");
}

QString TCtrlKRProjectBase::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case 7: return QStringLiteral("Delete Device");
    case kActionAddThirdParty: return QStringLiteral("Add Third Party Device");
    case kActionAddNet: return QStringLiteral("Add 61/NH");
    case kActionAdd61RB: return QStringLiteral("Add 61/RB");
    case kActionAdd61KV: return QStringLiteral("Add 61/KV Config");
    case kActionAdd61MZ: return QStringLiteral("Add 61/MZ Config");
    case kActionAddPlemora: return QStringLiteral("Add Plemora");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

void TCtrlKRProjectBase::RegisterActions()
{
    const struct
    {
        TQuorEditControllerAction id;
        const char16_t* key;
        const char16_t* caption;
    } rows[] = {
        {kActionAddThirdParty, u"ECA_ADD_DUMMYDEVICE", u"Add Third Party Device"},
        {kActionAddNet, u"ECA_ADD_NET_DEVICE", u"Add 61/NH"},
        {kActionAdd61RB, u"ECA_ADD_61RB_DEVICE", u"Add 61/RB"},
        {kActionAdd61KV, u"ECA_ADD_61KV_CONFIG", u"Add 61/KV Config"},
        {kActionAdd61MZ, u"ECA_ADD_61MZ_CONFIG", u"Add 61/MZ Config"},
        {kActionAddPlemora, u"ECA_ADD_PLEMORA", u"Add Plemora"},
        {7, u"ECA_DEVICE_DELETE", u"Delete Device"},
        {kActionDuplicate, u"ECA_COPYDEVICE", u"Duplicate Device"},
        {kActionClone, u"ECA_ADDCLONEDEVICE", u"Clone ..."},
    };
    for (const auto& row : rows) {
        // Made anew for every row, because RegisterAction below is given the handler by move.
        TActionHandler handler = [this](QObject* sender) { OnAction(sender); };
        // Delete is the one row that goes to OnRemove; the other eight share OnAction, which has
        // to tell them apart by the sender.
        if (row.id == 7)
            handler = [this](QObject* sender) { OnRemove(sender); };
        RegisterAction(row.id, QString::fromUtf16(row.key), QString::fromUtf16(row.caption), std::move(handler),
                       QKeySequence(), QString());
    }
}

// The project and its devices.

TKRProjectManager* TCtrlKRProjectBase::GetProjectManager()
{
    IQuorKR5App* app = GetKR5App();
    IQuorKRAppBase* base = app ? app->AsKRBase() : nullptr;
    return base ? base->GetProjManager() : nullptr;
}

uint32_t TCtrlKRProjectBase::GetDeviceCount()
{
    IBOBaseVector* devices = FProject ? FProject->GetAllDevices() : nullptr;
    return devices ? devices->Size() : 0;
}

IBaseDevice* TCtrlKRProjectBase::GetSelectedDevice()
{
    return dynamic_cast<IBaseDevice*>(GetSelectedObject());
}

IBaseDevice* TCtrlKRProjectBase::GetCarriedDevice(TQuorEditCtrlDragObject* params)
{
    // Dragged objects take precedence over the selection, and only the first one counts. If it is
    // not a device the result is null; the selection is not used as a substitute.
    if (params && params->Objects().Size() != 0)
        return dynamic_cast<IBaseDevice*>(params->Objects()[0].GetEditObject());
    return GetSelectedDevice();
}

bool TCtrlKRProjectBase::InitContext(TQuorEditControllerBase*)
{
    IKRProject* project = dynamic_cast<IKRProject*>(GetContext());
    auto* projectObject = dynamic_cast<IKRObject*>(project);
    // Without a project the limit is 0, and since no count is below 0 the add actions stay
    // disabled.
    const uint32_t limit =
        projectObject ? projectObject->GetConst(QStringLiteral("MAX_PROJECT_DEVS"), nullptr, 0) : 0;
    const bool changed = project != FProject || limit != FDeviceLimit;
    FProject = project;
    FDeviceLimit = limit;
    // During a wake-up the handles must survive: DoWakeUp fills them before it calls the base
    // class and reads them again afterwards.
    if (changed && GetEditMode() != cmWakeUp)
        ForgetNavigation();
    return changed;
}

void TCtrlKRProjectBase::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    IBOBaseVector* devices = FProject ? FProject->GetAllDevices() : nullptr;
    if (list && devices)
        devices->FillList(list);
}

bool TCtrlKRProjectBase::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == 7)
        return GetSelectedDevice() != nullptr;
    // The limit itself is the highest count allowed: with a limit of 8, seven devices still permit
    // an add and eight do not.
    if (isAddAction(action))
        return FProject && GetDeviceCount() < FDeviceLimit;
    if (action == 8)
        return true;
    if (action == kActionDuplicate || action == kActionClone) {
        IBaseDevice* device = GetSelectedDevice();
        // Only devices of kind 7, the kind kActionAddNet creates, can be duplicated or cloned, and
        // the project needs room for at least one more.
        return device && device->GetDeviceKind() == 7 && FProject && GetDeviceCount() < FDeviceLimit;
    }
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

bool TCtrlKRProjectBase::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                    bool& handled, bool& updateView)
{
    if (isAddAction(action)) {
        // Set before the attempt, so an add that fails still counts as handled; the return value
        // alone reports the failure.
        handled = true;
        return AddDevice(deviceKindOfAction(action));
    }
    if (action == kActionDuplicate) {
        handled = true;
        return DuplicateDevice(params);
    }
    if (action == kActionClone) {
        handled = true;
        return CloneDevice(params);
    }
    return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
}

void TCtrlKRProjectBase::ShowDevice(IBaseDevice* device)
{
    // The list is rebuilt first, since a device just created has no entry to find until then.
    UpdateObjectsList();
    TECGUILockScope lock(this);
    if (IQuorEditObject* entry = FindListObjectOfKRObject(device ? device->AsKRO() : nullptr))
        Select(entry, true);
}

bool TCtrlKRProjectBase::AddDevice(quint32 kind)
{
    TKRProjectManager* manager = GetProjectManager();
    IBaseDevice* device = manager ? manager->AddDevice(kind, nullptr) : nullptr;
    if (!device)
        return false;
    ShowDevice(device);
    return true;
}

bool TCtrlKRProjectBase::DuplicateDevice(TQuorEditCtrlDragObject* params)
{
    TKRProjectManager* manager = GetProjectManager();
    IBaseDevice* source = GetCarriedDevice(params);
    IBaseDevice* copy = manager && source ? manager->DuplicateDevice(source) : nullptr;
    if (!copy)
        return false;
    ShowDevice(copy);
    return true;
}

bool TCtrlKRProjectBase::CloneDevice(TQuorEditCtrlDragObject* params)
{
    TKRProjectManager* manager = GetProjectManager();
    IBaseDevice* source = GetCarriedDevice(params);
    const int count = GetActionParam<int>(params, QStringLiteral("NumberOfDevices"));
    // The count is checked while still signed; converted to quint32, a -1 would ask for 4294967295
    // clones.
    if (!manager || !source || count <= 0 || !manager->AddClones(source, quint32(count)))
        return false;
    // The selection goes to the source device, not to one of its clones.
    ShowDevice(source);
    return true;
}

bool TCtrlKRProjectBase::DoRemoveElement(TListObject* entry)
{
    IKRObject* object = GetKRObject(entry);
    auto* device = dynamic_cast<IBaseDevice*>(object);
    if (!device)
        return false;
    IBlockObject* block = object->AsBO();
    // A device outside a list cannot be removed: no undo record is left for a removal that fails.
    auto* container = dynamic_cast<IBOBaseVector*>(block->GetParent());
    if (!container)
        return false;
    // The record is taken while the object is still in its container. A project without an undo
    // manager does not stop the removal, which then leaves no record.
    if (IKRProject* project = object->GetProject())
        if (IUndoManager* undo = project->GetUndoManager())
            undo->SaveObject(block, QStringLiteral("Delete Device"), QString(), QString());
    // The entry goes with its object: the lists no longer name it.
    entry->SetObject<IQuorEditObject>(nullptr, false);
    container->Delete(block);
    return true;
}

// Navigation.

IBlockObject* TCtrlKRProjectBase::GetNavigatedBO() const
{
    return FNavObject.Get();
}

IBlockObject* TCtrlKRProjectBase::GetNavigationNode() const
{
    return FNavNode.Get();
}

void TCtrlKRProjectBase::ForgetNavigation()
{
    // Only the handles are dropped. The UIDs stay, so GetPreferredSelection can still name the
    // last object and RestoreNavigation can bring it back.
    FNavObject = TBlockObjectHandle();
    FNavNode = TBlockObjectHandle();
}

void TCtrlKRProjectBase::RestoreNavigation()
{
    FNavObject = handleOf(FNavObjectUID.Count() ? IBlockObject::GetObjectByUID(&FNavObjectUID) : nullptr);
    FNavNode = handleOf(FNavNodeUID.Count() ? IBlockObject::GetObjectByUID(&FNavNodeUID) : nullptr);
}

bool TCtrlKRProjectBase::DoWakeUp(TQuorEditControllerBase* requester)
{
    // Has to precede the base call, so that the handles are already valid while the lists are
    // rebuilt.
    RestoreNavigation();
    const bool result = TEditControllerKRBOBase::DoWakeUp(requester);
    // A navigation postponed while asleep is shown now that the lists are back.
    if (IBlockObject* pending = GetNavigatedBO(); pending && !GetNavigationNode() && GetContext()) {
        // SetSelectedBO returns early for the object already navigated to, so the handle is
        // emptied first; otherwise the postponed object would never be selected.
        FNavObject = TBlockObjectHandle();
        SetSelectedBO(pending);
    }
    return result;
}

IBlockObject* TCtrlKRProjectBase::GetPreferredSelection()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (app && app->IsInactive())
        return nullptr;
    // The live handle comes first. The UID serves when the handle is empty, as after
    // ForgetNavigation or a postponed SelectByUID.
    if (IBlockObject* object = GetNavigatedBO())
        return object;
    return FNavObjectUID.Count() ? IBlockObject::GetObjectByUID(&FNavObjectUID) : nullptr;
}

bool TCtrlKRProjectBase::SelectByUID(const TUID& uid)
{
    IBlockObject* object = IBlockObject::GetObjectByUID(&uid);
    if (!object)
        return false;
    if (GetEditMode() == cmEdit && GetContext())
        return SetSelectedBO(object);
    // Outside edit mode, or without a context, the request is only noted. With the object's UID
    // set and the node's empty, the next DoWakeUp finds an object without a node, takes it as
    // postponed and shows it.
    ForgetNavigation();
    FNavNodeUID.Clear();
    FNavObjectUID = uid;
    return true;
}

IBlockObject* TCtrlKRProjectBase::GetNodeObject(IBlockObject* object)
{
    // A key is shown through its carrier, tried in this order: the view of a TFT control, the
    // virtual mixer of a virtual carrier, the carrier's own object. If none of them exists, the
    // key stands for itself.
    if (auto* key = dynamic_cast<IKey*>(object)) {
        IKeyCarrier* carrier = key->GetKeyCarrier();
        // The keys of a TFT control are shown with the control's view.
        if (auto* control = dynamic_cast<ITFTControl*>(carrier))
            if (IBlockObject* view = TFTViewObjectOf(control))
                return view;
        if (IBlockObject* mixer = VirtualMixerObjectOf(carrier))
            return mixer;
        IKRObject* owner = carrier ? carrier->AsKRO() : nullptr;
        return owner ? owner->AsBO() : object;
    }
    if (auto* control = dynamic_cast<ITFTControl*>(object))
        if (IBlockObject* view = TFTViewObjectOf(control))
            return view;
    if (IBlockObject* mixer = VirtualMixerObjectOf(object))
        return mixer;
    // A channel is represented by its IO unit; one without a unit falls through and stands for
    // itself.
    if (dynamic_cast<IKRChannel*>(object)) {
        IKRObject* project = dynamic_cast<IKRObject*>(object);
        IIOUnit* unit = project ? project->GetIOUnit() : nullptr;
        if (auto* unitObject = dynamic_cast<IBlockObject*>(unit))
            return unitObject;
    }
    return object;
}

bool TCtrlKRProjectBase::SetSelectedBO(IBlockObject* object)
{
    if (!object)
        return false;
    // A repeated navigation changes nothing and returns false. While the navigate action runs, the
    // application is still told that nothing new was navigated to.
    if (object == GetNavigatedBO()) {
        if (IsActionRunning(kActionNavigate))
            SendToApp(kMsgNavigatedNothing, quintptr(static_cast<TQuorEditControllerBase*>(this)),
                      intptr_t(object));
        return false;
    }
    // Recorded before the search, so the object is remembered even if no entry for it turns up.
    FNavObject = handleOf(object);
    saveUID(object, FNavObjectUID);

    IBlockObject* node = GetNodeObject(object);
    IQuorEditObject* entry = nullptr;
    // Climbs from the node towards the root until the list knows an object. If only the
    // grandparent has an entry, the first two passes fail and the third ends the loop.
    while (node) {
        auto* named = dynamic_cast<IQuorEditObject*>(node);
        EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"TCtrlKRProjectBase::SetSelectedBO: %s",
                                   named ? named->GetName() : node->GetClassName());
        int32_t index = -1;
        entry = FindObject(node, index, nullptr);
        if (entry)
            break;
        // Project objects go up to the project object that owns them, others to their parent.
        IBlockObject* parent = node->GetParent();
        // Steps over parents that are not project objects, such as a container vector between a
        // device and its project.
        if (dynamic_cast<IKRObject*>(node))
            while (parent && !dynamic_cast<IKRObject*>(parent))
                parent = parent->GetParent();
        // Leaving before node is reassigned keeps it on the topmost object reached instead of
        // null.
        if (!parent)
            break;
        node = parent;
    }
    // The node is saved whether or not an entry was found. DoWakeUp takes a missing node as a
    // postponed navigation, so a search that merely found nothing is not mistaken for one.
    FNavNode = handleOf(node);
    saveUID(node, FNavNodeUID);

    // Selecting an entry again is avoided. If it is already selected, or there is none, the
    // application gets the message instead, provided the navigate action is running.
    if (entry && !IsObjectSelected(entry)) {
        TECGUILockScope lock(this);
        Select(entry, true);
        EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug,
                                   u"TCtrlKRProjectBase::SetSelectedBO: Expanding Nodes done ");
    } else if (IsActionRunning(kActionNavigate)) {
        SendToApp(kMsgNavigatedNothing, quintptr(static_cast<TQuorEditControllerBase*>(this)), intptr_t(object));
    }
    // True means that the navigation was recorded, not that an entry was selected.
    return true;
}
