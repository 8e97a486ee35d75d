/*
 * Shows the virtual keys of one mixer as a flat list and carries out the edits on them, working
 * through the carrier collector found in the context. GetDefaultContext turns an offered object,
 * be it a collector or a key inside a virtual key, into the collector's own object; InitContext
 * casts that back and reads the device's key limit beside it. Later calls lean on these two
 * fields, and a null FCollector leaves the list empty and adding refused. An add meets two
 * separate checks: OnAddVirtualKey asks for a free logic address, DoAddElement for room under the
 * limit. Changes made in a keys list arrive through DoOnNotifyActionState, which turns the keys
 * into row numbers.
 */
#include "TEditControllerVirtualKey.h"

#include "TEditControllerKeys.h"

#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ITFTControl.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"
#include "KeyCarrierCollector.h"
#include "TFTControl.h"
#include "VirtualKeysCarrier.h"

#include "IBlockObject.h"
#include "IQuorEditClipboard.h"
#include "ListObject.h"
#include "TQuorInfoFormatter.h"

#include <QAction>
#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    // Add, copy, paste, cut and remove, in the order of the numbers 1, 3, 4, 5, 7; RegisterActions
    // gives these their handlers. IsActionEnabled keeps 50, 52 and 53 enabled whatever the
    // selection.
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52, 53};
    return actions;
}

// Passes null through, so the helpers below and their callers can chain from a collector that may
// not be set.
IKeyCarrier* AsCarrier(IKeyCarrierCollector* collector)
{
    return collector ? collector->AsKeyCarrier() : nullptr;
}

IKRObject* CollectorObject(IKeyCarrierCollector* collector)
{
    IKeyCarrier* carrier = AsCarrier(collector);
    return carrier ? carrier->AsKRO() : nullptr;
}

// The mixer is reached through the collector's carrier side. A carrier that is no child of a
// virtual mixer gives null, and so does a null collector, since dynamic_cast of a null pointer
// yields null.
IVirtualMixer* MixerOf(IKeyCarrierCollector* collector)
{
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(AsCarrier(collector));
    return child ? child->GetVirtualMixer() : nullptr;
}

// A list entry may hold its object as an edit object or as a block object. The edit object has
// precedence: if there is one, its cast decides, and a failed cast returns null without a look at
// the block object.
template <class T>
T* EntryAs(const TListObject& entry)
{
    if (IQuorEditObject* object = entry.GetEditObject())
        return dynamic_cast<T*>(object);
    if (entry.IsType(typeid(IBlockObject)))
        return dynamic_cast<T*>(entry.GetObject<IBlockObject>());
    return nullptr;
}

} // namespace

TEditControllerVirtualKey::TEditControllerVirtualKey(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // Joined to the set the base constructor left, not put in its place.
    SupportedActions() |= UnitActions();
}

uint32_t TEditControllerVirtualKey::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

// Walks from collector to mixer to device. Each step yields null if the one before did, so the
// single test of deviceObject also proves mixerObject. A device of type "Desk" shown as "Hall"
// with a mixer named "VM 2" gives: Desk "Hall", VM 2 Virtual Keys.
QString TEditControllerVirtualKey::GetContextCaption()
{
    IVirtualMixer* mixer = MixerOf(FCollector);
    IKRObject* mixerObject = mixer ? mixer->AsKRO() : nullptr;
    IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
    IKRObject* deviceObject = device ? device->AsKRO() : nullptr;
    if (!deviceObject)
        return QStringLiteral("Virtual Keys (context object invalid)");
    return deviceObject->GetTypeName() + QStringLiteral(" \"") + deviceObject->GetDisplayName() +
           QStringLiteral("\", ") + mixerObject->AsEditObject()->GetName() + QStringLiteral(" Virtual Keys");
}

bool TEditControllerVirtualKey::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    // The base writes into a local, so the caller's context stays untouched on every path that
    // returns false.
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    auto* collector = dynamic_cast<IKeyCarrierCollector*>(found);
    // A key of a virtual key stands for its mixer's list.
    if (!collector)
        if (auto* key = dynamic_cast<IKey*>(found))
            if (auto* carrier = dynamic_cast<IVirtualKeysCarrier*>(key->GetKeyCarrier()))
                if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(carrier))
                    if (IVirtualMixer* mixer = child->GetVirtualMixer())
                        collector = dynamic_cast<IKeyCarrierCollector*>(mixer->GetKeyCarriers());
    // What goes out is the object behind the collector's carrier, not the object found. A
    // collector without such an object counts as no context.
    IKRObject* object = CollectorObject(collector);
    if (!object)
        return false;
    context = object->AsBO();
    return true;
}

// Returns true when the collector or the limit differs from the last call, so the same mixer with
// a limit raised from 16 to 32 also counts as a change. A context that is no collector clears both
// fields.
bool TEditControllerVirtualKey::InitContext(TQuorEditControllerBase*)
{
    auto* collector = dynamic_cast<IKeyCarrierCollector*>(FContext);
    IKRObject* object = CollectorObject(collector);
    // Without an object the limit is 0, and HasRoom then refuses every add and paste.
    const uint32_t limit = object ? object->GetConst(QStringLiteral("RESOURCE.MAX_VIRTUAL_KEYS"), nullptr, 0) : 0;
    const bool changed = collector != FCollector || limit != FLimit;
    FCollector = collector;
    FLimit = limit;
    return changed;
}

// Counts the collector's vector, not the rows of this list. With a limit of 8, seven carriers
// still leave room and eight do not, even if this mixer owns just one of them.
uint32_t TEditControllerVirtualKey::DeviceKeyCount()
{
    TKRObjectVec* carriers = FCollector ? FCollector->GetCarriers() : nullptr;
    return carriers ? carriers->Size() : 0;
}

// Copy, cut and remove need a selection. Paste needs room as well as fitting clipboard content,
// because it adds keys just as Add does.
bool TEditControllerVirtualKey::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1: return HasRoom();
    case 3:
    case 5:
    case 7: return GetSelectedCount() != 0;
    case 4: return HasRoom() && CanPasteHere();
    case 50:
    case 52:
    case 53:
    case 54: return true;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

// The parameter works both ways: a key or a carrier comes in, and the carrier's block object goes
// out. A key is thus answered with the virtual key that holds it. On false the caller's pointer
// has been set to null.
bool TEditControllerVirtualKey::IsOwnElement(IBlockObject*& object)
{
    IVirtualKeysCarrier* carrier = dynamic_cast<IVirtualKeysCarrier*>(object);
    if (!carrier)
        if (auto* key = dynamic_cast<IKey*>(object))
            carrier = dynamic_cast<IVirtualKeysCarrier*>(key->GetKeyCarrier());
    IKRObject* own = carrier && carrier->AsKeyCarrier() ? carrier->AsKeyCarrier()->AsKRO() : nullptr;
    object = own ? own->AsBO() : nullptr;
    return object != nullptr;
}

void TEditControllerVirtualKey::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                      TQuorEditControllerBase* sender,
                                                      TQuorEditControllerAction action, int32_t state,
                                                      TQuorEditCtrlDragObject* params)
{
    // The list's own actions keep the framework's handling: a paste of cut keys must hold the
    // clipboard while it removes the originals. Of the others, only a keys list's count.
    if (master == this) {
        TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
        return;
    }
    // Notifications from other kinds of controller end here and do not reach the base class.
    if (!master || master->GetControllerTypeID() != kCtrlKindKeys)
        return;
    // A keys list's finished action is handled completely below; its other states go to the base.
    if (state != eatActionDone) {
        TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
        return;
    }
    if (!params || !FCollector)
        return;
    // The keys concerned sit in different lists: a function change names them as targets, a
    // property change as objects. Properties other than the label leave the pointer null and
    // refresh nothing.
    const TObjectsList* objects = nullptr;
    if (action == TEditControllerKeys::kActionSetKeyFunction)
        objects = &params->Targets();
    else if (GetActionParamStr(params, QStringLiteral("PropertyName")).compare(QStringLiteral("Label"),
                                                                                Qt::CaseInsensitive) == 0)
        objects = &params->Objects();
    if (!objects)
        return;
    TQuorECIndexSet rows;
    for (const TListObject& entry : *objects)
        if (auto* key = EntryAs<IKey>(entry)) {
            // A negative index means the key is not in this list. It has to be dropped before the
            // cast, which would turn -1 into row 4294967295.
            const qint32 row = FCollector->AsKeyCarrier()->IndexOfKey(key);
            if (row >= 0)
                rows.insert(uint32_t(row));
        }
    if (!rows.empty())
        RefreshObjects(rows);
}

QString TEditControllerVirtualKey::GetCellText(IQuorEditObject* object, int column)
{
    auto* carrier = dynamic_cast<IKeyCarrier*>(object);
    IKRObject* kro = carrier ? carrier->AsKRO() : nullptr;
    if (!kro)
        return QString();
    switch (column) {
    case 0: return QString::number(kro->AsBO()->GetID());
    case 1: return kro->AsEditObject()->GetName();
    default: return QString();
    }
}

// Accepts three kinds of content: keys, TFT controls and virtual key carriers. The target is not
// looked at, and room is checked separately in IsActionEnabled.
bool TEditControllerVirtualKey::CanPaste(TQuorEditControllerBase*)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    if (!clipboard || clipboard->GetCount() == 0)
        return false;
    const QUuid kind = clipboard->GetContentClassID();
    if (kind != *KeyClassID() && kind != TTFTControl::ClassID && kind != TVirtualKeysCarrier::ClassID)
        return false;
    // A TFT control stands for a key only as a button.
    TObjectsList held;
    // One control that is not a button refuses the whole paste. Entries that are no TFT controls
    // pass this loop, their kind having been settled above.
    clipboard->GetObjects(held);
    for (const TListObject& entry : held)
        if (auto* control = EntryAs<ITFTControl>(entry); control && control->GetElemType() != TET_BUTTON)
            return false;
    return true;
}

void TEditControllerVirtualKey::RegisterActions()
{
    const QKeySequence none;
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* s) { OnAddVirtualKey(s); },
                   none, QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   none, QString());
    // Has no handler, and its number 0 is not in UnitActions.
    RegisterAction(0, QStringLiteral("ECA_DUMMMY"), QStringLiteral("-"), {}, none, QString());
    RegisterAction(5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(QStringLiteral("Ctrl+X")), QString());
    RegisterAction(3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(QStringLiteral("Ctrl+C")), QString());
    RegisterAction(4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(QStringLiteral("Ctrl+V")), QString());
}

QString TEditControllerVirtualKey::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case 1: return QStringLiteral("Add VKey");
    case 7: return QStringLiteral("Delete VKey");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

void TEditControllerVirtualKey::OnAddVirtualKey(QObject*)
{
    IKRObject* object = CollectorObject(FCollector);
    if (!object)
        return;
    // Asked before ExecuteAction, so a refusal shows the message and starts no action. A missing
    // allocator is reported like a full one. The key limit is not tested here but in DoAddElement.
    IAllocProvider* allocator = GetIDAllocator();
    if (!allocator || !allocator->CanAllocateLogicRanges(1, 1)) {
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoLogicAddresses, QStringLiteral("O"));
        return;
    }
    ExecuteAction(1, nullptr);
}

IAllocProvider* TEditControllerVirtualKey::GetIDAllocator()
{
    IKRObject* object = CollectorObject(FCollector);
    return object ? object->GetAllocProvider() : nullptr;
}

bool TEditControllerVirtualKey::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject*, void*)
{
    // Cleared first, so a caller never keeps an old object after a failed add.
    object = nullptr;
    // Tests the limit at the moment of the add, whatever state the button showed.
    if (!FCollector || !IsActionEnabled(1, nullptr))
        return false;
    IKeyCarrier* made = FCollector->AddCarrier();
    IKRObject* madeObject = made ? made->AsKRO() : nullptr;
    if (!madeObject)
        return false;
    // Carriers of all mixers share the device's vector, so the new one is given the ID of this
    // list's mixer as its mixer key. If there is no mixer to ask, the carrier is still returned as
    // added, without that key.
    IVirtualMixer* mixer = MixerOf(FCollector);
    if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(made); child && mixer && mixer->AsKRO())
        child->SetMixerKey(quint8(mixer->AsKRO()->AsBO()->GetID()));
    object = madeObject->AsEditObject();
    return true;
}

IBlockObject* TEditControllerVirtualKey::GetElementContainer()
{
    TKRObjectVec* carriers = FCollector ? FCollector->GetCarriers() : nullptr;
    return carriers ? static_cast<IBlockObject*>(carriers) : nullptr;
}

// The list has one level: rows are added at level 0 by the collector's redirector, and a request
// for children of a row adds nothing.
void TEditControllerVirtualKey::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    IKRRedirector* redirector = FCollector && level == 0 ? FCollector->AsRedirector() : nullptr;
    if (redirector)
        redirector->AddItemsToList(list);
}
