// What the editors and the guided set-up ask a device about its part in the project: talkback,
// global resources and logics, references from and to other devices, the logic sources it shows
// and the logic IDs of its GPIs. Every answer is computed from the project as it is now.
#include "BaseDevice.h"

#include "AudioID.h"
#include "Clipboard.h"
#include "ExtraData.h"
#include "GlobalData.h"
#include "GlobalLogicBase.h"
#include "GlobalLabel.h"
#include "GlobalResource.h"
#include "IKRProject.h"
#include "IKey.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "ITalkbackSystem.h"
#include "IVirtualMixer.h"
#include "IWizardData.h"
#include "IOUnit.h"
#include "LogicID.h"
#include "PotID.h"
#include "ReferenceLookup.h"

#include "BOBaseVector.h"
#include "QuorPropertyManager.h"
#include "RegisteredValue.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Source kinds of the logic sources the queries look for.
constexpr quint32 KindTalkbackSource = 20;
constexpr quint32 KindTalkbackDestination = 21;
constexpr quint32 KindGlobalResourceSubscriber = 22;
constexpr quint32 KindGlobalLogic = 24;

// The project's clipboard as a block object; none without one.
IBlockObject* ClipboardOf(IKRProject* project)
{
    IExtraData* extra = project ? project->GetExtraData() : nullptr;
    IClipboard* clipboard = extra ? extra->GetClipboard() : nullptr;
    return clipboard ? clipboard->AsKRO()->AsBO() : nullptr;
}

// Calls the visitor with every live reference of the registry and type, until it answers true.
template <class TRef, class Visitor>
bool AnyReference(IKRProject* project, int registry, Visitor&& visit)
{
    // The registry number and TRef have to fit together: the callers pair 1 with TLogicID, 2 with
    // TAudioID and 3 with TPotID. A value of another type fails the cast and is passed over, so a
    // wrong pair finds nothing and raises no error. A missing project or registry answers false,
    // the same as an empty one.
    TRegisteredValues* values = project ? project->GetRegisteredValues(registry) : nullptr;
    if (!values)
        return false;
    for (IRegisteredValue* value : *values)
        if (auto* reference = dynamic_cast<TRef*>(value); reference && visit(*reference))
            return true;
    // Reached when the visitor accepted nothing, so a visitor that answers false throughout gets
    // to see the whole registry.
    return false;
}

// The elements of every TFT view of the device whose key has the function.
bool AnyTFTKeyWithFunction(IBaseDevice* device, const QString& function)
{
    for (quint32 i = 0; i < device->GetTFTViewCount(); ++i) {
        auto* view = dynamic_cast<ITFTView*>(device->GetTFTView(i));
        TKRObjectVec* controls = view ? view->GetControls() : nullptr;
        for (quint32 c = 0; controls && c < controls->Size(); ++c) {
            // The list gives the number of controls, while the control itself is fetched through
            // the view by the same index. A null control or one without a key is passed over.
            ITFTControl* control = view->GetControl(c);
            IKey* key = control ? control->GetKey() : nullptr;
            if (key && key->IsFunction(function))
                return true;
        }
    }
    return false;
}

} // namespace

// Compares object identity with the matrix device that the project's talkback system names.
// Without a project, global data or talkback system the answer is false.
bool TBaseDevice::IsMatrixDevice()
{
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    auto* talkback = global ? dynamic_cast<ITalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    return talkback && talkback->GetMatrixDevice() == this;
}

// Four independent signs are tried in turn and the first hit ends the query: being the matrix
// device, a mixer with a talkback member, a TFT key with the function "TB", and a talkback logic
// ID held by this device.
bool TBaseDevice::UsesTalkback()
{
    if (IsMatrixDevice())
        return true;
    const QString member = QStringLiteral("TalkbackMemberID");
    for (IVirtualMixer* mixer : GetVirtualMixers()) {
        TQuorPropertyManager* properties = mixer ? mixer->AsKRO()->AsPropertyManager() : nullptr;
        // The property is tested for before it is read, as not every mixer need have it. A stored
        // 0 counts as no member.
        if (properties && properties->HasProperty(member, false) && properties->GetPropUInt32(member) != 0)
            return true;
    }
    if (AnyTFTKeyWithFunction(this, QStringLiteral("TB")))
        return true;
    // The owner is the device that holds the reference, not the one it points to, so talkback
    // logics that other devices hold do not count here.
    return AnyReference<TLogicID>(GetProject(), 1, [this](TLogicID& reference) {
        const quint32 kind = reference.GetSourceKind();
        return (kind == KindTalkbackSource || kind == KindTalkbackDestination) && reference.GetOwnerDevice() == this;
    });
}

// True when this device subscribes to a global resource through a logic ID, has a TFT key that
// requests one, or is entered as the master of one. The first two look at what the device holds,
// the last at the project's global data.
bool TBaseDevice::UsesGlobalResources()
{
    IKRProject* project = GetProject();
    if (AnyReference<TLogicID>(project, 1, [this](TLogicID& reference) {
            return reference.GetSourceKind() == KindGlobalResourceSubscriber && reference.GetOwnerDevice() == this;
        }))
        return true;
    if (AnyTFTKeyWithFunction(this, QStringLiteral("ResReq")))
        return true;
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* resources = global ? global->GetGlobalResources() : nullptr;
    // "Master" holds a device number, not a pointer, so it is compared with this device's ID.
    const quint32 number = GetID();
    for (quint32 i = 0; resources && i < resources->Size(); ++i)
        if (auto* resource = dynamic_cast<IKRObject*>(resources->GetByIndex(i)))
            if (resource->AsPropertyManager()->GetPropUInt32(QStringLiteral("Master")) == number)
                return true;
    return false;
}

// Sending looks through the project's global logics for those whose source lies in this device;
// otherwise the logic IDs held by this device that refer to global logics are searched. Both ways
// give the highest number found, or 0 when there is none.
quint32 TBaseDevice::GetHighestGlobalLogicNumber(bool sending)
{
    IKRProject* project = GetProject();
    quint32 highest = 0;
    if (sending) {
        IGlobalData* global = project ? project->GetGlobalData() : nullptr;
        TKRObjectVec* logics = global ? global->GetGlobalLogics() : nullptr;
        const quint32 number = GetID();
        for (quint32 i = 0; logics && i < logics->Size(); ++i) {
            IBlockObject* element = logics->GetByIndex(i);
            auto* logic = dynamic_cast<IGlobalLogicBase*>(element);
            // The top 8 bits of a source are compared with the device number: 0x03000012 >> 24 is
            // 3, so that logic belongs to device 3. A source of 0 is ruled out first, as its top
            // bits would otherwise match a device numbered 0.
            if (logic && logic->GetSource() != 0 && (logic->GetSource() >> 24) == number)
                highest = std::max(highest, element->GetID());
        }
        return highest;
    }
    // The walk serves to find a maximum, so the visitor answers false even on a match; answering
    // true would stop at the first global logic and miss higher ones. The result of AnyReference
    // is therefore not used.
    AnyReference<TLogicID>(project, 1, [&](TLogicID& reference) {
        if (reference.GetSourceKind() == KindGlobalLogic && reference.GetOwnerDevice() == this)
            highest = std::max<quint32>(highest, reference.GetAddress());
        return false;
    });
    return highest;
}

// For logic IDs, a direction of 0 asks whether this device refers to another one, and any other
// value whether another device refers to this one. References held below the project's clipboard
// are left out in all three registries, so copied content does not make a device look connected.
bool TBaseDevice::HasCrossDeviceReferences(quint32 direction)
{
    IKRProject* project = GetProject();
    IBlockObject* clipboard = ClipboardOf(project);
    const auto inClipboard = [clipboard](const IBlockObject* holder) { return ReferenceLookup::IsAncestor(clipboard, holder); };
    IBaseDevice* self = this;
    // Another device: set and not this one.
    const auto other = [self](IBaseDevice* device) { return device && device != self; };

    if (AnyReference<TLogicID>(project, 1, [&](TLogicID& reference) {
            if (inClipboard(reference.GetParent()))
                return false;
            IBaseDevice* holder = reference.GetOwnerDevice();
            // The holder is the device the reference sits in, the referenced device the one it
            // points to. Either may be null; the test for another device rejects null, so an
            // unresolved reference does not count.
            IBaseDevice* referenced = reference.GetDevice();
            return direction != 0 ? other(holder) && referenced == self : holder == self && other(referenced);
        }))
        return true;
    if (AnyReference<TAudioID>(project, 2, [&](TAudioID& reference) {
            if (inClipboard(reference.GetParent()))
                return false;
            IBaseDevice* holder = reference.FindDevice();
            IBaseDevice* referenced = reference.GetDevice();
            return (other(holder) && referenced == self) || (holder == self && other(referenced));
        }))
        return true;
    return AnyReference<TPotID>(project, 3, [&](TPotID& reference) {
        if (inClipboard(reference.GetParent()))
            return false;
        if (direction != 0)
            return reference.GetOwnerDevice() != self && reference.GetDevice() == self;
        return reference.GetSourceKind() == TPotID::KindGlobal;
    });
}

quint32 TBaseDevice::CountGlobalLabelsOfDevice()
{
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* labels = global ? global->GetGlobalLabels() : nullptr;
    quint32 count = 0;
    for (quint32 i = 0; labels && i < labels->Size(); ++i)
        if (auto* label = dynamic_cast<TGlobalLabel*>(labels->GetByIndex(i)); label && label->GetDevice() == this)
            ++count;
    return count;
}

// A logic ID is hidden by the device's own list or, while a wizard mode is set, by the wizard
// data. The own list is asked first and applies in every mode. With no wizard data nothing further
// is hidden.
bool TBaseDevice::IsLogicIDVisible(quint32 logicID)
{
    for (const TListObject& hidden : m_hiddenLogicIDs)
        if (quint32(hidden.GetValue()) == logicID)
            return false;
    IWizardData* wizard = GetWizMode() != 0 ? GetWizardData() : nullptr;
    return !wizard || !wizard->IsHiddenLogic(logicID);
}

// An empty list means no restriction, so removing its last entry allows every key again instead of
// blocking them all.
bool TBaseDevice::IsTFTKeyLogicAllowed(quint32 view, quint32 control)
{
    if (m_allowedTFTKeyLogics.Size() == 0)
        return true;
    // View and control share one 32-bit value, the view in the upper half: view 2 and control 5
    // give 0x00020005. The mask keeps a control number above 0xFFFF from altering the view bits.
    // Entries of the list have to be packed the same way to match.
    const quint32 pair = (view << 16) | (control & 0xFFFF);
    for (const TListObject& allowed : m_allowedTFTKeyLogics)
        if (quint32(allowed.GetValue()) == pair)
            return true;
    return false;
}

// Rebuilds the stored list that GetInputLogicID reads, so indexes from an earlier call may no
// longer fit. The order follows the units and, within a unit, its GPIs.
quint32 TBaseDevice::CollectInputLogicIDs()
{
    m_inputLogicIDs.clear();
    for (IIOUnit* each : GetIOUnits()) {
        auto* unit = dynamic_cast<TIOUnit*>(each);
        TKRObjectVec* gpis = unit ? unit->GetGPIs() : nullptr;
        for (quint32 i = 0; gpis && i < gpis->Size(); ++i) {
            auto* providing = dynamic_cast<ILogicIDProviding*>(gpis->GetByIndex(i));
            ILogicProviderID* provider = providing ? providing->GetLogicProvider(0, false) : nullptr;
            // A GPI without a provider leaves no gap: if the second of three has none, the third
            // gets index 1. The index is thus a position in this list, not a GPI number.
            if (provider)
                m_inputLogicIDs.push_back(provider->GetLogicID().GetValue());
        }
    }
    return quint32(m_inputLogicIDs.size());
}

// Reads what CollectInputLogicIDs last stored and does not refresh it, so that call has to come
// first and again after the GPIs change. An index past the end gives 0.
quint32 TBaseDevice::GetInputLogicID(quint32 index)
{
    return index < m_inputLogicIDs.size() ? m_inputLogicIDs[index] : 0;
}

} // namespace Krd_ns
