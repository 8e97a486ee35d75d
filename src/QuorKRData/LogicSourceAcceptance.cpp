/*
 * Decides whether a candidate source may go into a logic reference by combining the owner's own
 * answer with a rule chosen by the candidate's source kind. IsAccepted derives the device and
 * mixer from the candidate and hands them to IsAcceptedIn, which a caller with a ready context can
 * use directly. The position helpers climb the parent chain of the reference, while the address
 * rules compare the candidate with the first addresses of particular device or mixer providers.
 * Nothing is kept between calls.
 */
#include "LogicSourceAcceptance.h"

#include "ITFTControl.h"
#include "ITFTView.h"

#include "Clipboard.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "ExtraData.h"
#include "GlobalLogicBase.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "LogicID.h"
#include "LogicSourceText.h"
#include "ILogicIDProviding.h"
#include "LogicProviderID.h"
#include "KRLogicMonitor.h"

#include "CachedCast.h"
#include "ReferenceLookup.h"
#include "QuorPropertyManager.h"

namespace Krd_ns {

using namespace Bo_ns;
using ReferenceLookup::IsAncestor;

namespace {

// The provider's first address; 0 when it has none.
quint16 FirstAddressOf(ILogicProviderID* provider)
{
    // Callers read 0 as "no address", so a provider without an offset must end here; its computed
    // address would wrap to base - 1.
    if (!provider || provider->GetOffset() == TLogicProviderID::NoOffset)
        return 0;
    return provider->GetAddress();
}

// The address lies from the first address of provider `from` to that of provider `to`.
bool InProviderSpan(quint16 address, ILogicProviderID* from, ILogicProviderID* to)
{
    // Both ends are inclusive, and a missing end makes the span match nothing, so the rule built
    // on it rejects nothing. The upper end is the first address of `to`: with ends 0x0110 and
    // 0x0116, 0x0116 is inside, but a second address of `to` at 0x0117 is not.
    const quint16 first = FirstAddressOf(from);
    const quint16 last = FirstAddressOf(to);
    return first != 0 && last != 0 && address >= first && address <= last;
}

bool SystemFunctionAccepted(TLogicID& reference, ILogicID* candidate, const TLogicSourceContext& context)
{
    // This test needs only the candidate's provider, so offsets 6 to 9 are refused even when the
    // context has no device. The later tests compare addresses of the device's own providers and
    // are skipped without one.
    const quint16 offset = TLogicSourceText::ProviderOffset(candidate->GetProvider());
    if (offset >= TLogicSourceAcceptance::FirstErrorOffset &&
        offset <= TLogicSourceAcceptance::LastErrorOffset)
        return false;
    IBaseDevice* device = context.Device;
    if (!device)
        return true;
    const quint16 address = candidate->GetAddress();
    const quint16 slave =
        FirstAddressOf(device->GetDeviceLogicProvider(TLogicSourceAcceptance::PowerFailSlaveRow));
    if (slave != 0 && address == slave)
        return false;
    // The owner is checked first: a TFT control, or a key on a TFT view, may use the whole span
    // that is closed to others.
    if (!TLogicSourceAcceptance::IsTFTOwner(TLogicSourceAcceptance::OwnerObject(reference)) &&
        InProviderSpan(address, device->GetDeviceLogicProvider(TLogicSourceAcceptance::FirstTFTOnlyRow),
                       device->GetDeviceLogicProvider(TLogicSourceAcceptance::LastTFTOnlyRow)))
        return false;
    return true;
}

bool MixerFunctionAccepted(TLogicID& reference, ILogicID* candidate, const TLogicSourceContext& context)
{
    const bool projectLevel = TLogicSourceAcceptance::IsProjectLevel(reference);
    IBaseDevice* owner = reference.GetOwnerDevice();
    const quint16 offset = TLogicSourceText::ProviderOffset(candidate->GetProvider());
    // Outside project level a reference needs an owner device that shows this offset; having no
    // device means refusal. At project level visibility is not asked.
    if (!projectLevel && !(owner && owner->IsLogicIDVisible(offset)))
        return false;
    if (owner && owner->IsWizType1() && context.Mixer) {
        // The wizard's devices keep combined logics 3 and 4 of the mixer for themselves.
        auto* providing = CachedCast<ILogicIDProviding>(context.Mixer->AsKRO());
        if (providing && InProviderSpan(candidate->GetAddress(), providing->GetLogicProvider(12, false),
                                        providing->GetLogicProvider(13, false)))
            return false;
    }
    return true;
}

bool KeyAccepted(TLogicID& reference, ILogicID* candidate)
{
    IBaseDevice* owner = reference.GetOwnerDevice();
    bool hasView = false;
    quint32 view = 0;
    quint32 control = 0;
    // TFTKeyPair runs last and fills the three variables only when it returns true, so the line
    // after this test can rely on them. Sources that are not TFT control keys pass without
    // restriction.
    if (!owner || !owner->IsWizType1() ||
        !TLogicSourceAcceptance::TFTKeyPair(candidate->GetSourceObject(), hasView, view, control))
        return true;
    // Without a view the pair is incomplete and view is just 0, so the key is refused before the
    // device is asked.
    return hasView && owner->IsTFTKeyLogicAllowed(view, control);
}

} // namespace

IKRObject* TLogicSourceAcceptance::OwnerObject(const TLogicID& reference)
{
    for (IBlockObject* object = reference.GetParent(); object; object = object->GetParent())
        if (auto* owner = CachedCast<IKRObject>(object))
            return owner;
    return nullptr;
}

bool TLogicSourceAcceptance::IsInMonitorOrExtraData(const TLogicID& reference)
{
    IKRProject* project = reference.GetProject();
    const IBlockObject* value = reference.GetParent();
    if (!project || !value)
        return false;
    IKRLogicMonitor* monitor = project->GetLogicMonitor();
    if (monitor && IsAncestor(monitor->AsKRO()->AsBO(), value))
        return true;
    auto* extra = CachedCast<IBlockObject>(project->GetExtraData());
    return IsAncestor(extra, value);
}

bool TLogicSourceAcceptance::IsProjectLevel(const TLogicID& reference)
{
    // Only the direct parent counts as a global logic here; one further up the chain does not make
    // the reference project level.
    return CachedCast<IGlobalLogicBase>(reference.GetParent()) || IsInMonitorOrExtraData(reference);
}

bool TLogicSourceAcceptance::IsInClipboard(const TLogicID& reference)
{
    for (IBlockObject* object = reference.GetParent(); object; object = object->GetParent())
        if (CachedCast<IClipboard>(object))
            return true;
    return false;
}

TLogicID* TLogicSourceAcceptance::FindLogicIDMember(IKRObject* object, const QString& name)
{
    TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
    // An unknown name ends here, before the property is fetched. A property that holds something
    // other than a logic reference also gives null, through the cast below.
    if (!properties || !properties->FindProperty(name, false))
        return nullptr;
    return dynamic_cast<TLogicID*>(properties->GetPropObject(name, false));
}

bool TLogicSourceAcceptance::IsTFTOwner(IKRObject* owner)
{
    if (!owner)
        return false;
    if (CachedCast<ITFTControl>(owner))
        return true;
    auto* key = CachedCast<IKey>(owner);
    IKeyCarrier* carrier = key ? key->GetKeyCarrier() : nullptr;
    return carrier && CachedCast<ITFTView>(carrier);
}

// The outputs stay untouched when the result is false, so callers initialise them. True with
// hasView false means that no TFT control was found above the key or that it has no view; an id of
// 0 then stands for the missing part.
bool TLogicSourceAcceptance::TFTKeyPair(IKRObject* source, bool& hasView, quint32& view, quint32& control)
{
    auto* key = CachedCast<IKey>(source);
    if (!key || key->GetKeyFunction() != TFTControlKeyFunction)
        return false;
    ITFTControl* tft = nullptr;
    for (IBlockObject* object = source->AsBO()->GetParent(); object && !tft; object = object->GetParent())
        tft = CachedCast<ITFTControl>(object);
    IBlockObject* tftView = tft ? TFTViewObjectOf(tft) : nullptr;
    hasView = tftView != nullptr;
    view = tftView ? tftView->GetID() : 0;
    control = tft ? CachedCast<IBlockObject>(tft)->GetID() : 0;
    return true;
}

bool TLogicSourceAcceptance::IsAccepted(TLogicID& reference, ILogicID* candidate, bool strict)
{
    TLogicSourceContext context;
    context.Strict = strict;
    if (candidate) {
        const quint32 kind = candidate->GetSourceKind();
        // For kinds 0 and 24, and for a null candidate, the context keeps no device or mixer, and
        // rules that need one are skipped.
        if (kind != 0 && kind != 24) {
            context.Device = candidate->GetDevice();
            context.Mixer = candidate->GetSourceMixer();
        }
    }
    return IsAcceptedIn(reference, candidate, context);
}

bool TLogicSourceAcceptance::IsAcceptedIn(TLogicID& reference, ILogicID* candidate,
                                          const TLogicSourceContext& context)
{
    IKRObject* owner = OwnerObject(reference);
    // A reference without an owner, or one in the clipboard, takes any candidate; the owner's rule
    // is not even asked.
    if (!owner || IsInClipboard(reference))
        return true;
    // The owner is asked for a null candidate too, and its answer is then the whole result, since
    // there is no kind to choose a rule by.
    const bool base = owner->IsLogicSourceAccepted(&reference, candidate);
    if (!candidate)
        return base;
    const bool projectLevel = IsProjectLevel(reference);
    IBaseDevice* ownerDevice = reference.GetOwnerDevice();
    switch (candidate->GetSourceKind()) {
    case 9:
        return SystemFunctionAccepted(reference, candidate, context) && base;
    case 10:
        return base && MixerFunctionAccepted(reference, candidate, context);
    case 4:
    case 8:
    case 23:
        // Strict leaves the decision to the owner's rule alone, here and for kind 1. Otherwise a
        // reference outside project level needs an owner device that is not of wizard type 1, and
        // is refused when it has no device.
        if (context.Strict)
            return base;
        return base && (projectLevel || (ownerDevice && !ownerDevice->IsWizType1()));
    case 1:
        if (context.Strict || !base)
            return base;
        return KeyAccepted(reference, candidate);
    // The limit is inclusive: if the device allows 16, address 16 passes and 17 is refused.
    // Project level has no limit.
    case 24:
        return base && (projectLevel || (ownerDevice && ownerDevice->GetMaxDeviceGlobalLogics(false) >=
                                                            candidate->GetAddress()));
    case 25:
        // Compares object identity, so another logic reference of the same fader channel is
        // refused, as is any reference when the property is not found.
        return base && CachedCast<IFaderCh>(owner) &&
               FindLogicIDMember(owner, QStringLiteral("ReadySignal")) == &reference;
    default:
        return base;
    }
}

} // namespace Krd_ns
