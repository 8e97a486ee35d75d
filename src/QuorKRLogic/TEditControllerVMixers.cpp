/*
 * Manages the virtual mixers of one device and links them to two neighbours, the audio-source
 * frame and a list of snapshots. InitContext caches the mixer vector and its parent device, on
 * which the add limit, the element container and the creation of mixers depend. Adding is
 * delegated to the device after the limit and the logic ranges have been checked. The check boxes
 * hold no state here: they are read from the selected snapshot and written back through an action
 * of the snapshot controller.
 */
#include "TEditControllerVMixers.h"
#include "TQuorEditCtrlInitVM.h"

#include "TQuorAudioFrm.h"

#include "AudioID.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "NetDevice.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "TQuorInfoFormatter.h"

#include <QAction>
#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 7, TEditControllerVMixers::kActionTalk1Source,
                                          TEditControllerVMixers::kActionTalk2Source};
    return actions;
}

IVirtualMixer* AsMixer(Bo_ns::IQuorEditObject* object)
{
    return dynamic_cast<IVirtualMixer*>(object);
}

} // namespace

TEditControllerVMixers::TEditControllerVMixers(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // With any other kind of init object the frame and both links stay null, and OnTalkSource then
    // does nothing.
    if (auto* vm = dynamic_cast<TQuorEditCtrlInitVM*>(init)) {
        FAudioFrame = vm->AudioFrame;
        FTalk1Link = vm->Talk1Link;
        FTalk2Link = vm->Talk2Link;
    }
    SupportedActions() |= UnitActions();
}

uint32_t TEditControllerVMixers::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

IBOBaseVector* TEditControllerVMixers::MixerListOf(IBaseDevice* device)
{
    auto* net = dynamic_cast<TNetDevice*>(device);
    return net ? net->GetMixerList() : nullptr;
}

// The parent of the vector is taken as the device, so a context that is no vector clears both
// pointers. True is returned only if one of them differs from before.
bool TEditControllerVMixers::InitContext(TQuorEditControllerBase*)
{
    auto* mixers = dynamic_cast<IBOBaseVector*>(GetContext());
    IBlockObject* parent = mixers ? mixers->GetBlockObject()->GetParent() : nullptr;
    auto* device = dynamic_cast<IBaseDevice*>(parent);
    const bool changed = mixers != FMixers || device != FDevice;
    FMixers = mixers;
    FDevice = device;
    return changed;
}

// Whatever the base class finds is traced to a device first: a mixer or a bus through its own
// device, anything else by being a device itself. The mixer list of that device becomes the
// context, and a device without one fails the call with the caller's context untouched.
bool TEditControllerVMixers::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    IBaseDevice* device = nullptr;
    if (auto* mixer = dynamic_cast<IVirtualMixer*>(found))
        device = mixer->AsKRO()->GetDevice();
    else if (auto* bus = dynamic_cast<ISumBus*>(found); bus && dynamic_cast<IKRObject*>(found))
        device = dynamic_cast<IKRObject*>(found)->GetDevice();
    else
        device = dynamic_cast<IBaseDevice*>(found);
    IBOBaseVector* mixers = MixerListOf(device);
    if (!mixers)
        return false;
    context = mixers->GetBlockObject();
    return true;
}

bool TEditControllerVMixers::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    // Strictly less, because the question is whether one more fits: with a limit of 8, seven
    // mixers allow an add and eight do not.
    case 1:
        // The limit is the device's at this moment: it is never cached.
        return FDevice && FMixers &&
               FMixers->Size() < FDevice->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_MIXERS"), nullptr, 0);
    case 7:
    case kActionTalk1Source:
    case kActionTalk2Source: return GetSelectedCount() != 0;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TEditControllerVMixers::IsOwnElement(IBlockObject*& object)
{
    return dynamic_cast<IVirtualMixer*>(object) != nullptr;
}

bool TEditControllerVMixers::IsObjectVisible(Bo_ns::IQuorEditObject* object)
{
    return AsMixer(object) != nullptr;
}

QString TEditControllerVMixers::GetCellText(Bo_ns::IQuorEditObject* object, int column)
{
    // Rows count from zero but are shown from one, so the first mixer reads 1.
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    IVirtualMixer* mixer = AsMixer(object);
    return mixer ? mixer->AsKRO()->AsEditObject()->GetName() : QString();
}

void TEditControllerVMixers::RegisterActions()
{
    const QKeySequence none;
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* s) { OnAdd(s); }, none,
                   QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   none, QString());
    RegisterAction(kActionTalk1Source, QStringLiteral("ECA_TALK1SRC"), QStringLiteral("Select..."),
                   [this](QObject* s) { OnTalkSource(s); }, none, QString());
    RegisterAction(kActionTalk2Source, QStringLiteral("ECA_TALK2SRC"), QStringLiteral("Select..."),
                   [this](QObject* s) { OnTalkSource(s); }, none, QString());
}

// Looked up from the device each time, not taken from the cached vector.
IBlockObject* TEditControllerVMixers::GetElementContainer()
{
    IBOBaseVector* mixers = MixerListOf(FDevice);
    return mixers ? mixers->GetBlockObject() : nullptr;
}

bool TEditControllerVMixers::DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject*, void*)
{
    // Stays null on every refusal below, so the caller gets an object only together with true.
    object = nullptr;
    auto* device = dynamic_cast<TNetDevice*>(FDevice);
    // The limit is tested again here, so a full list refuses the add even if the call did not come
    // through an enabled action.
    if (!device || !IsActionEnabled(1, nullptr))
        return false;
    // A mixer takes one run of provider IDs: without a free run there is nothing to add.
    const quint32 count = device->GetConst(QStringLiteral("MIXER_PROVIDERID_COUNT"), nullptr, 0);
    IAllocProvider* allocator = device->GetAllocProvider();
    // Checked before the device is asked to create anything, so a shortage of addresses shows the
    // message and leaves the mixer list as it was.
    if (!allocator || !allocator->CanAllocateLogicRanges(count, 1)) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoLogicAddresses, QStringLiteral("O"));
        return false;
    }
    IVirtualMixer* mixer = device->AddVirtualMixer();
    if (!mixer)
        return false;
    object = mixer->AsKRO()->AsEditObject();
    return true;
}

IBlockObject* TEditControllerVMixers::GetActionUndoObject(TQuorEditControllerAction action)
{
    // A refused add leaves no step behind: only what the device saves makes one.
    return action == 1 ? nullptr : TEditControllerKRBOBase::GetActionUndoObject(action);
}

// Boxes need both a context controller and the option; a list with only one of the two shows none.
int TEditControllerVMixers::GetCheckType(Bo_ns::IQuorEditObject*, int)
{
    return GetContextController() && GetOptions()->test(kOptionLoadableChecks) ? 2 : 0;
}

// The mixer's provider ID is the bit number in the selected snapshot's LoadableTo property: a
// mixer with ID 5 is checked, state 2, when bit 5 is set. With no snapshot selected or no such
// property the box shows unchecked.
int TEditControllerVMixers::GetCheckState(Bo_ns::IQuorEditObject* object, int)
{
    auto* providing = dynamic_cast<IItemIDProviding*>(object);
    TQuorEditControllerBase* snapshots = GetContextController();
    IItemIDProvider* id = providing ? providing->GetItemIDProvider() : nullptr;
    if (!id || !snapshots || snapshots->GetSelectedCount() == 0)
        return 0;
    auto* manager = dynamic_cast<IQuorPropertyManager*>(snapshots->GetSelectedObject());
    auto* bits = manager ? dynamic_cast<IItemIDBits*>(manager->GetPropObject(QStringLiteral("LoadableTo"), true))
                         : nullptr;
    return bits && bits->IsBitSet(id->GetID()) ? 2 : 0;
}

// Runs the snapshot controller's own action with the selected mixer's provider as parameter and
// leaves the bits alone here. State 2 is sent as 1 and every other state as 0.
void TEditControllerVMixers::SetCheckState(uint32_t state)
{
    TQuorEditControllerBase* snapshots = GetContextController();
    IVirtualMixer* mixer = SelectedMixer();
    if (IsReadOnly() || !snapshots || !mixer || !mixer->AsItemIDProviding())
        return;
    IItemIDProvider* id = mixer->AsItemIDProviding()->GetItemIDProvider();
    auto* provider = dynamic_cast<IQuorClass*>(id);
    // Also covers a mixer without a provider, since casting a null pointer gives null.
    if (!provider)
        return;
    TQuorEditCtrlDragObject* params = snapshots->CreateActionParams(kActionSetLoadable, nullptr, true, false);
    if (!params)
        return;
    SetActionParam<IQuorClass*>(params, QStringLiteral("Provider"), provider);
    SetActionParam<int>(params, QStringLiteral("Value"), state == 2 ? 1 : 0);
    snapshots->ExecuteAction(kActionSetLoadable, params);
    // Only after the action has run, because it takes the provider and the value from these
    // parameters.
    params->Reset();
    UpdateGUI(false);
}

IVirtualMixer* TEditControllerVMixers::SelectedMixer()
{
    return GetSelectedCount() ? AsMixer(GetSelectedObject()) : nullptr;
}

// Both talk actions share this handler and are told apart by the number in the action's data. A
// sender that is no QAction gives 0, which matches neither and ends the call.
void TEditControllerVMixers::OnTalkSource(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    const int id = action ? action->data().toInt() : 0;
    IVirtualMixer* mixer = SelectedMixer();
    if (!mixer || !FAudioFrame || (id != kActionTalk1Source && id != kActionTalk2Source))
        return;
    const bool first = id == kActionTalk1Source;
    IQuorPropertyManager* manager = mixer->AsKRO()->AsPropertyManager();
    auto* source = dynamic_cast<TAudioID*>(
        manager->GetPropObject(first ? QStringLiteral("TalkSource1") : QStringLiteral("TalkSource2"), true));
    IBaseDevice* device = mixer->AsKRO()->GetDevice();
    if (!source || !device)
        return;
    const int deviceID = int(device->AsKRO()->AsBO()->GetID());
    // The link has to belong to the same talk source as the audio ID, which is why one flag picks
    // both.
    FAudioFrame->AssignTarget(deviceID, first ? FTalk1Link : FTalk2Link, false, source);
    FAudioFrame->ShowHostForm();
}
