/*
 * Offers the pots of a project as a tree and assigns the chosen leaf to whoever set the target.
 * SetTarget stores owner, recipient and target and then sets the context; InitContext picks a root
 * table by the owner, and CollectPotIDs builds one level of nodes at a time from the kind of the
 * parent node. For each leaf the target is asked whether it accepts the pot. OnAssign plays the
 * assignment as a drag and drop on the recipient, so it runs through the recipient's drag
 * handlers. The nodes are plain heap objects that live until their list is cleared.
 */
#include "TCtrlPotSourceTree.h"

#include "TPotNodeInfo.h"
#include "TQuorPotLink.h"

#include "TQuorDragMimeData.h"
#include "TQuorECBaseData.h"
#include "TQuorEditCtrlDragObject.h"
#include "TVTFilterableStringTree.h"

#include "GlobalData.h"
#include "GlobalPot.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IPotProviderID.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "OFCondition.h"
#include "PotID.h"
#include "SOFSource.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "TQuorFI.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    // Action 54 is the drag: IsActionEnabled checks the carried entry for it, and OnAssign
    // requests its drag object under the same number.
    static const TQuorECActionSet actions{54, TCtrlPotSourceTree::kActionAssign, TCtrlPotSourceTree::kActionAutoFollow};
    return actions;
}

// The root without device, the root with device and the groups of one mixer, in display order.
struct TGroup
{
    qint32 Kind;
    const char16_t* Caption;
};
// This entry gets no row of its own. CollectPotIDs puts one row for each net device in its place,
// so the caption is not shown.
constexpr TGroup kRootWithoutDevice[] = {{TCtrlPotSourceTree::nkDevices, u"Devices"}};
// Used twice: as the top level for an owner with a device, and by AddDeviceNodes as the children
// of a device node.
constexpr TGroup kRootWithDevice[] = {{TCtrlPotSourceTree::nkSystem, u"System"},
                                      {TCtrlPotSourceTree::nkACIs, u"ACIs"},
                                      {TCtrlPotSourceTree::nkSoftPots, u"Soft Pot."},
                                      {TCtrlPotSourceTree::nkUpDown, u"UpDown Elements"},
                                      {TCtrlPotSourceTree::nkMixers, u"Mixers"}};
// CollectPotIDs restricts the pots below these four kinds to one mixer, while the groups of the
// device table take pots of any mixer.
constexpr TGroup kMixerGroups[] = {{TCtrlPotSourceTree::nkModules, u"Modules"},
                                   {TCtrlPotSourceTree::nkChannels, u"Channels"},
                                   {TCtrlPotSourceTree::nkCleanFeeds, u"CleanFeeds"},
                                   {TCtrlPotSourceTree::nkFaders, u"Faders"}};

// 0 stands for no object or no block object. FindPotProviders in turn reads device ID 0 as no
// device.
quint32 BlockIDOf(IKRObject* object)
{
    IBlockObject* block = object ? object->AsBO() : nullptr;
    return block ? block->GetID() : 0;
}

IBaseDevice* AsDevice(IKRObject* object)
{
    return object ? dynamic_cast<IBaseDevice*>(object) : nullptr;
}

// The first device of the project's list of all devices.
IBaseDevice* FirstDevice(IKRProject* project)
{
    IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
    // The pointer is part of the loop condition, so a missing list gives no iterations. Elements
    // that are no devices are passed over.
    for (quint32 i = 0; devices && i < devices->Size(); ++i)
        if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
            return device;
    return nullptr;
}

} // namespace

TCtrlPotSourceTree::TCtrlPotSourceTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgPotEdit, GetHandle(), true, true);
}

TCtrlPotSourceTree::~TCtrlPotSourceTree()
{
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(kMsgPotEdit, GetHandle(), false, false);
    // The nodes are this tree's own: the base's clearing would no longer reach this class.
    ClearObjectLists();
}

void TCtrlPotSourceTree::InitOptions()
{
    FOptions.set(4);
}

bool TCtrlPotSourceTree::InitContext(TQuorEditControllerBase*)
{
    static_assert(sizeof(TRootEntry) == sizeof(TGroup));
    // Without an owner there is no root table, and the top level consists of the two fixed rows
    // that CollectPotIDs adds first.
    if (!FOwner) {
        FRootEntries = nullptr;
        FRootCount = 0;
    } else if (FOwner->GetDevice()) {
        FRootEntries = reinterpret_cast<const TRootEntry*>(kRootWithDevice);
        FRootCount = int(std::size(kRootWithDevice));
    } else {
        FRootEntries = reinterpret_cast<const TRootEntry*>(kRootWithoutDevice);
        FRootCount = int(std::size(kRootWithoutDevice));
    }
    // True in every case, also when the same table was picked again.
    return true;
}

bool TCtrlPotSourceTree::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    if (!FOwner)
        return false;
    // The owner's device is preferred and its project is the fallback. The object passed in is not
    // looked at, just overwritten.
    if (IBaseDevice* device = FOwner->GetDevice())
        context = device->AsKRO()->AsBO();
    else if (IKRProject* project = FOwner->GetProject())
        context = project->AsKRO()->AsBO();
    else
        return false;
    return context != nullptr;
}

bool TCtrlPotSourceTree::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    // The remote's selection plays no part; the context follows the owner given to SetTarget.
    return GetDefaultContext(context, remote);
}

TQuorEditControllerBase* TCtrlPotSourceTree::GetSourceController() const
{
    // The plain pointer is handed out just while the guard on the controller's handle is set. Code
    // that has called into the source must ask again before using it.
    return FSourceGuard ? FSourceController : nullptr;
}

IKRProject* TCtrlPotSourceTree::Project() const
{
    return FOwner ? FOwner->GetProject() : nullptr;
}

TPotNodeInfo* TCtrlPotSourceTree::NodeOf(IQuorEditObject* object) const
{
    return object ? dynamic_cast<TPotNodeInfo*>(object) : nullptr;
}

TPotNodeInfo* TCtrlPotSourceTree::SelectedLeaf()
{
    TPotNodeInfo* node = NodeOf(GetSelectedObject());
    // A selected group counts as no choice, so both assigning and dragging need a leaf.
    return node && node->IsLeaf() ? node : nullptr;
}

// ---- targets ------------------------------------------------------------------------------------

void TCtrlPotSourceTree::BeginTarget(IKRObject* owner, QObject* sender, TPotID* target)
{
    // The fields are stored before the edit mode and the context change, because InitContext reads
    // the owner and the visibility test reads the target.
    FOwner = owner;
    FSender = sender;
    FTarget = target;
    // A source from an earlier target must not receive the next assignment. The overload taking a
    // drag object fills these fields again after this call.
    FSourceController = nullptr;
    FSourceGuard = nullptr;
    FDropProperty.clear();
    if (owner)
        SetEditMode(cmEdit);
    // Asked again instead of relying on the call above. A null owner does not start editing, but
    // if editing is already on, it sets a null context.
    if (GetEditMode() == cmEdit)
        SetContext(owner ? owner->AsBO() : nullptr, true, nullptr);
}

void TCtrlPotSourceTree::EndTarget(TPotID* target)
{
    // Has to run after BeginTarget, since SelectPotID searches the rows of the new context. With
    // auto follow off or an unassigned target the selection is not moved.
    if (target && target->IsAssigned() && FAutoFollow)
        SelectPotID(target);
}

void TCtrlPotSourceTree::SetTarget(IKRObject* owner, QObject* sender, TPotID* target)
{
    const int32_t mode = GetEditMode();
    // In other modes the call is ignored and the previous target stays in force.
    if (mode != cmEdit && mode != cmOff)
        return;
    BeginTarget(owner, sender, target);
    EndTarget(target);
}

void TCtrlPotSourceTree::SetTarget(IKRObject* owner, TQuorEditCtrlDragObject* sender, TPotID* target)
{
    const int32_t mode = GetEditMode();
    if (mode != cmEdit && mode != cmOff)
        return;
    // No QObject takes part here, so OnAssign will skip its first two recipients and turn to the
    // source controller stored below.
    BeginTarget(owner, nullptr, target);
    if (sender) {
        FSourceController = sender->GetSourceController();
        FSourceGuard = FSourceController ? FSourceController->GetHandle() : nullptr;
        // Kept so that OnAssign can hand the same property name back to the source with the drop.
        FDropProperty = GetActionParamStr(sender, QStringLiteral("DropProperty"));
    }
    EndTarget(target);
}

void TCtrlPotSourceTree::SelectPotID(const TPotID* target)
{
    if (!target)
        return;
    for (const TListObjectInfo& info : FData->FFlatInfos) {
        TPotNodeInfo* node = info.Entry ? NodeOf(info.Entry->GetEditObject()) : nullptr;
        // Compared by value, because the target and the node's pot ID are separate objects. The
        // first match wins; without one the selection stays unchanged.
        if (!node || !node->GetPotID() || node->GetPotID()->GetValue() != target->GetValue())
            continue;
        TECGUILockScope lock(this);
        Select(node, true);
        return;
    }
}

// ---- the tree -----------------------------------------------------------------------------------

void TCtrlPotSourceTree::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    CollectPotIDs(parent, list, level);
}

void TCtrlPotSourceTree::Append(TObjectsList* list, TPotNodeInfo* node)
{
    // The entry holds the node as a plain pointer, and DoClearObjectList deletes it later. Callers
    // must therefore pass a newly allocated node that no other entry holds.
    TListObject entry(static_cast<IQuorEditObject*>(node));
    entry.SetCaption(node->GetCaption());
    entry.SetValue(node->GetKind());
    list->Add(entry);
}

void TCtrlPotSourceTree::CollectPotIDs(TListObject* parent, TObjectsList* list, int16_t level)
{
    if (!list)
        return;
    // A tree named X at level 2 is profiled as "TCtrlPotSourceTree::CollectPotIDs - X - Level(2)".
    const QString profileName = QStringLiteral("%1 - %2").arg(QStringLiteral("TCtrlPotSourceTree::CollectPotIDs"),
                                                             QStringLiteral("%1 - Level(%2)").arg(GetName()).arg(level));
    // The profiler gets a pointer into profileName. That string is declared first and so destroyed
    // last, which keeps the pointer valid for the profiler's whole life.
    Quorinfo_ns::TFunctionProf prof(reinterpret_cast<const char16_t*>(profileName.utf16()));
    TPotNodeInfo* node = parent ? NodeOf(parent->GetEditObject()) : nullptr;
    if (level == 0 || !parent) {
        // These two rows appear for any owner, and also without one.
        Append(list, new TPotNodeInfo(ptNone, QStringLiteral("(None)"), nullptr, nullptr));
        Append(list, new TPotNodeInfo(nkGlobalPots, QStringLiteral("Global Potentiometers"), nullptr, nullptr));
        for (int i = 0; i < FRootCount; ++i) {
            const TRootEntry& root = FRootEntries[i];
            if (root.Kind == nkDevices) {
                IKRProject* project = Project();
                IBOBaseVector* devices = project ? project->GetNetDevices() : nullptr;
                for (quint32 d = 0; devices && d < devices->Size(); ++d) {
                    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
                    if (device)
                        Append(list, new TPotNodeInfo(nkDevice, device->AsKRO()->AsEditObject()->GetName(),
                                                      device->AsKRO(), nullptr));
                }
                prof.Step(u"AddNetDevices(OL)");
            } else if (root.Kind == nkMixers) {
                // With no parent node AddMixers starts from the owner's device. Its rows join the
                // top level directly, without a "Mixers" group around them.
                AddMixers(nullptr, list);
                prof.Step(u"AddMixers(nullptr, OL)");
            } else {
                // The owner becomes the group's object, and AddPots later reaches the device
                // through it.
                Append(list, new TPotNodeInfo(root.Kind, QString::fromUtf16(root.Caption), FOwner, nullptr));
            }
        }
        return;
    }
    if (!node)
        return;
    // The low eight bits of the block ID serve as the mixer key, so 0x0103 would give 3. It
    // matters for modules, channels, clean feeds and faders, whose nodes carry the mixer as their
    // object; the other cases do not use it.
    const quint8 mixerID = quint8(BlockIDOf(node->GetObject()));
    switch (node->GetKind()) {
    case nkGlobalPots:
        AddGlobalPots(node, list, TPotFilter() << ptGlobal, kAnyMixer);
        prof.Step(u"AddGlobalPots(PND, OL, TPotFilter() << ptGlobal, 0xFF)");
        break;
    case nkDevice:
        AddDeviceNodes(node, list);
        prof.Step(u"AddDeviceNodes(PND, OL)");
        break;
    case nkSystem: {
        TPotFilter filter{ptBalance1L, ptBalance2L};
        // The right-hand kinds do more than widen the filter: AddLeaves sees ptBalance1R in it and
        // asks for descriptions with the side.
        if (OwnerTakesRightBalance())
            filter << ptBalance1R << ptBalance2R;
        AddPots(node, list, filter, kAnyMixer);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptBalance1L << ptBalance2L, 0xFF)");
        break;
    }
    case nkModules:
        // Three calls instead of one joint filter keep modules, main encoders and OB encoders
        // together in this order. A single call would list them in the order of the providers.
        AddPots(node, list, TPotFilter() << ptModule, mixerID);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptModule, MixerID)");
        AddPots(node, list, TPotFilter() << ptMainEncoder, mixerID);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptMainEncoder, MixerID)");
        AddPots(node, list, TPotFilter() << ptOBEncoder, mixerID);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptOBEncoder, MixerID)");
        break;
    case nkACIs:
        AddPots(node, list, TPotFilter() << ptACI, kAnyMixer);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptACI, 0xFF)");
        break;
    case nkSoftPots:
        AddPots(node, list, TPotFilter() << ptSoftware, kAnyMixer);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptSoftware, 0xFF)");
        break;
    case nkMixers:
        AddMixers(node, list);
        prof.Step(u"AddMixers(PND, OL)");
        break;
    case nkMixer:
        AddMixerNodes(node, list);
        prof.Step(u"AddMixerNodes(PND, OL)");
        break;
    case nkChannels:
        AddPots(node, list, TPotFilter() << ptChannel, mixerID);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptChannel, MixerID)");
        break;
    case nkCleanFeeds:
        AddPots(node, list, TPotFilter() << ptCleanFeed, mixerID);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptCleanFeed, MixerID)");
        break;
    case nkFaders:
        AddPots(node, list, TPotFilter() << ptLFader, mixerID);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptLFader, MixerID)");
        break;
    case nkUpDown:
        AddPots(node, list, TPotFilter() << ptUpDown, kAnyMixer);
        prof.Step(u"AddPots(PND, OL, TPotFilter() << ptUpDown, 0xFF)");
        break;
    default:
        // Leaves, the root-only "Devices" and the unused kinds have no children.
        break;
    }
}

bool TCtrlPotSourceTree::OwnerTakesRightBalance() const
{
    // The type of the owner decides here, not the target.
    return FOwner && (dynamic_cast<TOFCondition*>(FOwner) || dynamic_cast<TSOFSource*>(FOwner));
}

std::vector<IPotProviderID*> TCtrlPotSourceTree::FindPotProviders(IKRProject* project, quint32 deviceID,
                                                                 const TPotFilter& filter)
{
    std::vector<IPotProviderID*> found;
    if (!project)
        return found;
    // Device ID 0 skips the lookup, and then global pots are the sole possible result.
    IBaseDevice* device = deviceID ? project->GetDevice(deviceID) : nullptr;
    IAllocProvider* domain = device ? device->AsKRO()->GetAllocProvider() : nullptr;
    // A device without a separate allocation provider may be one itself, so it is tried as the
    // fallback.
    if (device && !domain)
        domain = dynamic_cast<IAllocProvider*>(device);
    if (domain) {
        // A provider must be registered and of a wanted kind; null entries are skipped.
        for (IPotProviderID* provider : domain->GetRegisteredPotProviders())
            if (provider && provider->IsRegistered() && filter.Contains(provider->GetKind()))
                found.push_back(provider);
    }
    // Global pots come from the project and need no device. A filter of ptGlobal with device ID 0
    // therefore returns just these.
    IGlobalData* global = filter.Contains(ptGlobal) ? project->GetGlobalData() : nullptr;
    TKRObjectVec* pots = global ? global->GetGlobalPots() : nullptr;
    for (quint32 i = 0; pots && i < pots->Size(); ++i) {
        // The filter is not applied again, as the kind was tested above. Entries of another type
        // or without a provider are left out.
        auto* pot = dynamic_cast<TGlobalPot*>(pots->GetByIndex(i));
        if (IPotProviderID* provider = pot ? pot->GetPotProvider() : nullptr)
            found.push_back(provider);
    }
    return found;
}

void TCtrlPotSourceTree::AddLeaves(TPotNodeInfo* parent, TObjectsList* list, const TPotFilter& filter, quint8 mixer,
                                   quint32 deviceID, bool mixerTest)
{
    IKRObject* object = parent ? parent->GetObject() : nullptr;
    const std::vector<IPotProviderID*> providers = FindPotProviders(Project(), deviceID, filter);
    // An upper limit: the mixer test below may drop some of the providers.
    list->Reserve(list->Size() + int(providers.size()));
    // 1 when the filter takes right-hand balances, so that left and right pots can be told apart
    // by their text; otherwise 0.
    const quint32 withSide = filter.Contains(ptBalance1R) ? 1 : 0;
    for (IPotProviderID* provider : providers) {
        if (mixerTest && mixer != kAnyMixer) {
            IKRObject* owner = provider->GetOwner();
            auto* child = owner ? dynamic_cast<IVirtualMixerVirtualChild*>(owner) : nullptr;
            // A provider passes if its owner belongs to a virtual mixer with the wanted key. For
            // mixer 1, an owner with key 1 stays, while one with key 2, an owner of another type
            // or no owner at all is dropped.
            if (!child || child->GetMixerKey() != mixer)
                continue;
        }
        // The leaf takes over its parent's object, not the provider's owner; the pot itself is
        // reached through the provider.
        Append(list, new TPotNodeInfo(qint32(provider->GetKind()), provider->GetDescription(withSide, false), object,
                                      provider));
    }
}

void TCtrlPotSourceTree::AddPots(TPotNodeInfo* parent, TObjectsList* list, const TPotFilter& filter, quint8 mixer)
{
    IKRObject* object = parent ? parent->GetObject() : nullptr;
    // Works for device and mixer nodes alike, since the device is asked of the object. Without a
    // device the ID is 0 and no device pots are found.
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    AddLeaves(parent, list, filter, mixer, device ? BlockIDOf(device->AsKRO()) : 0, true);
}

void TCtrlPotSourceTree::AddGlobalPots(TPotNodeInfo* parent, TObjectsList* list, const TPotFilter& filter,
                                       quint8 mixer)
{
    // Device ID 0 limits the search to the project's global pots. With the mixer test off, the
    // mixer argument has no effect.
    AddLeaves(parent, list, filter, mixer, 0, false);
}

IBaseDevice* TCtrlPotSourceTree::DeviceOf(TPotNodeInfo* parent, bool ownerDevice)
{
    IBaseDevice* device = nullptr;
    // With a parent its object must itself be a device, and the owner is not consulted. Without
    // one, ownerDevice chooses between the owner's device and the owner being a device.
    if (parent)
        device = AsDevice(parent->GetObject());
    else if (FOwner)
        device = ownerDevice ? FOwner->GetDevice() : AsDevice(FOwner);
    // The fallback is the project's first device, so the result is null just when the project
    // offers none.
    return device ? device : FirstDevice(Project());
}

void TCtrlPotSourceTree::AddDeviceNodes(TPotNodeInfo* parent, TObjectsList* list)
{
    IBaseDevice* device = DeviceOf(parent, false);
    list->Reserve(list->Size() + 5);
    for (const TGroup& group : kRootWithDevice) {
        // The mixers entry yields no row of its own: AddMixers puts the mixers, or the groups of a
        // sole mixer, straight under the device.
        if (group.Kind == nkMixers)
            AddMixers(parent, list);
        else
            Append(list, new TPotNodeInfo(group.Kind, QString::fromUtf16(group.Caption),
                                          device ? device->AsKRO() : nullptr, nullptr));
    }
}

void TCtrlPotSourceTree::AddMixers(TPotNodeInfo* parent, TObjectsList* list)
{
    IBaseDevice* device = DeviceOf(parent, true);
    const std::vector<IVirtualMixer*> mixers = device ? device->GetVirtualMixers() : std::vector<IVirtualMixer*>();
    // Two mixers give two rows that expand separately, one gives the four groups at once, and none
    // gives no rows.
    if (mixers.size() == 1) {
        // One mixer: its groups stand in its place.
        AddMixerNodes(parent, list);
        return;
    }
    for (IVirtualMixer* mixer : mixers)
        if (mixer)
            Append(list, new TPotNodeInfo(nkMixer, mixer->AsKRO()->GetDisplayName(), mixer->AsKRO(), nullptr));
}

void TCtrlPotSourceTree::AddMixerNodes(TPotNodeInfo* parent, TObjectsList* list)
{
    IKRObject* object = parent ? parent->GetObject() : nullptr;
    IVirtualMixer* mixer = object ? dynamic_cast<IVirtualMixer*>(object) : nullptr;
    // A mixer node brings its mixer along. When called for a device or for the top level there is
    // none yet, and the mixer with key 0 of the device is taken.
    if (!mixer) {
        IBaseDevice* device = DeviceOf(parent, true);
        mixer = device ? device->GetVirtualMixerByKey(0) : nullptr;
    }
    list->Reserve(list->Size() + 4);
    // The mixer goes into each group as its object. CollectPotIDs reads the mixer key from it and
    // AddPots the device.
    for (const TGroup& group : kMixerGroups)
        Append(list, new TPotNodeInfo(group.Kind, QString::fromUtf16(group.Caption), mixer ? mixer->AsKRO() : nullptr,
                                      nullptr));
}

void TCtrlPotSourceTree::DoClearObjectList(TObjectsList* list, TListObject*)
{
    if (!list)
        return;
    // The selection names nodes that are about to go.
    if (GetSelectedCount() != 0)
        ClearSelection(false);
    // The nodes are remembered first, because the entries are released and the list is emptied
    // before anything is deleted. Deleting earlier would leave entries pointing at freed nodes.
    std::vector<TPotNodeInfo*> nodes;
    for (TListObject& entry : *list) {
        if (TPotNodeInfo* node = NodeOf(entry.GetEditObject()))
            nodes.push_back(node);
        entry.ReleaseObject();
    }
    list->Clear();
    for (TPotNodeInfo* node : nodes)
        delete node;
}

bool TCtrlPotSourceTree::RestoreSelection(TQuorECIndexSet&)
{
    // The tree selects the target's pot itself (SelectPotID).
    return true;
}

// ---- cells and actions --------------------------------------------------------------------------

QString TCtrlPotSourceTree::GetCellText(IQuorEditObject* object, int)
{
    TPotNodeInfo* node = NodeOf(object);
    return node ? node->GetCaption() : QString();
}

bool TCtrlPotSourceTree::IsObjectVisible(IQuorEditObject* object)
{
    TPotNodeInfo* node = NodeOf(object);
    if (!node)
        return true;
    if (node->IsGroup()) {
        TObjectsList* children = nullptr;
        // A group's visibility depends on its child list, so one that reports no children is
        // hidden.
        return GetChildList(object, children) > 0;
    }
    TPotID* pot = node->GetPotID();
    // Without a target nothing could accept a pot, so its row is hidden.
    if (!FTarget || !pot)
        return false;
    TPotAcceptContext context;
    context.Device = node->GetPotDevice();
    // Global and unassigned pots leave the context's mixer at its default, as the source mixer is
    // read just for an assigned pot of another kind.
    if (pot->IsAssigned() && pot->GetSourceKind() != TPotID::KindGlobal)
        context.Mixer = pot->GetSourceMixer();
    return FTarget->IsAcceptedIn(*pot, context);
}

bool TCtrlPotSourceTree::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 54: {
        if (!params || params->Objects().Size() == 0)
            return false;
        // The first carried entry decides; a group in that place refuses the drag.
        TPotNodeInfo* node = NodeOf(params->Objects()[0].GetEditObject());
        return node && node->IsLeaf();
    }
    case kActionAssign: return SelectedLeaf() != nullptr;
    case kActionAutoFollow: return true;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TCtrlPotSourceTree::RegisterActions()
{
    RegisterAction(kActionAssign, QStringLiteral("ECA_POTID_ASSIGN"), QStringLiteral("Assign"),
                   [this](QObject* s) { OnAssign(s); }, QKeySequence(), QString());
    // The handler receives the sender, from which OnAutoFollow reads the checked state.
    QAction* follow = RegisterAction(kActionAutoFollow, QStringLiteral("ECA_SWITCH_AUTOFOLLOW"),
                                     QStringLiteral("Auto Follow"), [this](QObject* s) { OnAutoFollow(s); },
                                     QKeySequence(), QString());
    // The menu item checks itself on every click; it starts as the flag does.
    if (follow) {
        follow->setCheckable(true);
        follow->setChecked(FAutoFollow);
    }
}

void TCtrlPotSourceTree::DoDragStart(TQuorEditCtrlDragObject* object)
{
    TPotNodeInfo* leaf = SelectedLeaf();
    if (!object || !leaf || !leaf->GetPotID())
        return;
    // The tree's own node is taken out before the pot is added, so the receiver finds a pot ID and
    // not a row of this tree.
    object->ClearObjects();
    object->SetFlags(TQuorEditCtrlDragObject::dofObjectsOwned, true);
    object->AddObject(leaf->GetPotID()->GetEditObject(), true, nullptr);
}

void TCtrlPotSourceTree::OnObjectClick(int32_t index, int32_t)
{
    // A negative index is no row, and such a click assigns nothing.
    if (index >= 0)
        OnAssign(nullptr);
}

void TCtrlPotSourceTree::OnAssign(QObject*)
{
    TQuorEditControllerBase* source = GetSourceController();
    QObject* sender = FSender.data();
    // Needs a selected leaf and at least one recipient: the sender object or a source controller
    // that still exists.
    if (!SelectedLeaf() || (!sender && !source))
        return;
    TQuorEditCtrlDragObject* drag = nullptr;
    OnDragStart(drag);
    if (!drag) {
        // Without a view the drag object is made here the same way.
        drag = GetDragObject(nullptr, 54, true, true);
        if (drag)
            DoDragStart(drag);
    }
    // An empty drag object has nothing to drop, so no recipient is called.
    if (!drag || drag->Objects().Size() == 0)
        return;
    // The recipients are tried in a fixed order: pot link, string tree, source controller. Each
    // needs both of its handlers set, and a sender of another type falls through to the source.
    if (auto* link = qobject_cast<TQuorPotLink*>(sender); link && link->OnDragOver && link->OnDragDrop) {
        // Starts as false, so the link's handler has to accept explicitly before the drop is made.
        bool accept = false;
        link->OnDragOver(drag, QPoint(0, 0), accept);
        if (accept)
            link->OnDragDrop(drag, QPoint(0, 0));
        // Returns after a refusal too, so a link that declines does not pass the pot on to the
        // source controller.
        return;
    }
    if (auto* tree = qobject_cast<TVTFilterableStringTree*>(sender); tree && tree->OnDragOver && tree->OnDragDrop) {
        TQuorDragMimeData data(drag);
        // Read once, so that the drag-over and the drop see the same modifier keys.
        const Qt::KeyboardModifiers shift = QGuiApplication::keyboardModifiers();
        if (tree->OnDragOver(&data, shift, dsDragMove, QPoint(0, 0)))
            tree->OnDragDrop(&data, shift, QPoint(0, 0));
        return;
    }
    if (!source)
        return;
    SetActionParam<QString>(drag, QStringLiteral("DropProperty"), FDropProperty);
    SetActionParam<bool>(drag, QStringLiteral("AssignDirect"), true);
    // Cleared first, so that an acceptance left in the drag object is not mistaken for the
    // source's answer.
    drag->SetAccepted(false);
    source->DoDragOver(drag);
    // The drag-over may have ended the source controller's life; ask the guard again.
    if (drag->GetAccepted() && GetSourceController())
        source->DoDragDrop(drag, -1, -1);
}

void TCtrlPotSourceTree::OnAutoFollow(QObject* sender)
{
    // A sender that is no QAction, null included, leaves the flag as it is. EndTarget reads the
    // flag when the next target is set.
    if (auto* action = qobject_cast<QAction*>(sender))
        FAutoFollow = action->isChecked();
}

void TCtrlPotSourceTree::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                               TQuorEditControllerAction action, int32_t state,
                                               TQuorEditCtrlDragObject* params)
{
    // A property change of this tree acts on nothing it carries.
    if (sender == this && action == 58 && state == 2 && params) {
        params->ClearTargets();
        params->ClearObjects();
    }
    // Called after the clearing, so the base sees the emptied parameters in that one case and
    // untouched ones otherwise.
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

intptr_t TCtrlPotSourceTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != kMsgPotEdit)
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    // The tree sleeps from the begin notice of a pot edit until its end notice. Other values
    // change nothing but still count as handled, and the base is not asked.
    if (wParam == kPotEditBegin)
        Hibernate();
    else if (wParam == kPotEditEnd)
        WakeUp(nullptr);
    return 0;
}
