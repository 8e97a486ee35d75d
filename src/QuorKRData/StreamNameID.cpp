/*
 * Holds a stream name that is at once a string value and a registered value of the project.
 * SetText brackets each change with BeforeUpdate and AfterUpdate, which work through the property
 * that holds the value or, without one, through the project's undo manager. To audio references it
 * shows its text as the display name, and it lets the owning object help decide which sources are
 * accepted.
 */
#include "StreamNameID.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "KRObject.h"
#include "KRTrace.h"
#include "QuorStreamNameIDDef.h"

#include "BOBaseVector.h"
#include "IQuorProperty.h"
#include "IUndoManager.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"
#include "QuorPropertyData.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

IKRProject* ProjectOfOwner(IBlockObject* owner)
{
    IBlockObject* root = owner ? owner->GetRoot() : nullptr;
    return dynamic_cast<IKRProject*>(root);
}

// A free function because the base classes need the registry while they are being built, before
// m_project is set. An owner outside a project gives null.
TRegisteredValues* RegistryOfOwner(IBlockObject* owner)
{
    IKRProject* project = ProjectOfOwner(owner);
    return project ? project->GetRegisteredValues(TStreamNameID::RegistryKind) : nullptr;
}

} // namespace

TStreamNameID::TStreamNameID(IBlockObject* owner, TQuorClassInfo*& info)
    : TBVarString2(owner, info), TRegisteredValue(owner, RegistryOfOwner(owner)),
      m_project(ProjectOfOwner(owner))
{
    // The string value's constructor names its own class.
    GetClassInfo()->SetClassID(&ClassID);
}

TStreamNameID::TStreamNameID(IBlockObject* owner, const TQuorStreamNameIDDef& definition, const QString& text)
    : TBVarString2(owner, quint16(definition.MaxLength), text, definition.Options, definition.Filter),
      TRegisteredValue(owner, RegistryOfOwner(owner)), m_project(ProjectOfOwner(owner))
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TStreamNameID::~TStreamNameID() = default;

// A value may lie directly in its object or in a vector of that object. In the second case the
// parent is the vector, so the object is one level further up.
IKRObject* TStreamNameID::OwnerObject() const
{
    IBlockObject* owner = TRegisteredValue::GetParent();
    if (dynamic_cast<IBOBaseVector*>(owner))
        owner = owner->GetParent();
    return dynamic_cast<IKRObject*>(owner);
}

// ---- the text --------------------------------------------------------------------------------

bool TStreamNameID::SetText(const QString& text)
{
    // An equal text ends here, without an undo step, a notification or a trace.
    if (text == GetTextRef())
        return false;
    TQuorPropertyData record;
    // Has to run before the text is stored, since the undo step records the old one.
    BeforeUpdate(record);
    // Stored also without a property: the project's renames reach the value that way.
    const bool changed = TBVarString2::SetText(text);
    // Runs whatever the string value reports, so that each PropertyChanging is followed by its
    // PropertyChanged.
    AfterUpdate(record);
    return changed;
}

void TStreamNameID::BeforeUpdate(TQuorPropertyData& record)
{
    // With a property the change is announced there. Otherwise the old text is saved for undo
    // against the owning object, and without an owner or undo manager nothing is recorded.
    if (m_property) {
        PropertyChanging(record);
        return;
    }
    IKRObject* owner = OwnerObject();
    IUndoManager* undo = m_project ? m_project->GetUndoManager() : nullptr;
    if (owner && undo)
        undo->SaveObject(owner->AsBO(), QStringLiteral("TStreamNameID BeforeUpdate"),
                         QStringLiteral("StreamAbo"), GetTextRef());
}

void TStreamNameID::AfterUpdate(const TQuorPropertyData& record)
{
    if (m_property)
        PropertyChanged(record);
    if (TraceWanted(TraceChanged)) {
        IKRObject* owner = OwnerObject();
        const QString name = owner ? owner->AsEditObject()->GetName() : QString();
        internal::Trace(TraceChanged, QStringLiteral("StreamID %1 changed to %2").arg(name, GetTextRef()));
    }
}

IQuorClass* TStreamNameID::Clone()
{
    // The copy takes over the length limit, the character filter and just these three option bits.
    // It gets the same owner, and so looks up the same registry.
    const TQuorStreamNameIDDef definition(quint32(GetMaxLength()),
                                          TBVarString2::GetOptions() & (vsoFixedSize | vsoBigSize | vsoUTF8),
                                          GetCharFilter());
    return new TStreamNameID(TRegisteredValue::GetParent(), definition, GetTextRef());
}

// ---- the property that holds it ------------------------------------------------------------------

void TStreamNameID::AttachProperty(IQuorProperty* property)
{
    m_property = property;
    // Attaching counts as a change: the property is notified with its cached value as the record.
    // Null only detaches.
    if (m_property)
        AfterUpdate(m_property->GetCachedValue());
}

// ---- the audio-reference face --------------------------------------------------------------------

QString TStreamNameID::GetDisplayName(bool, bool, bool, bool) const
{
    return GetTextRef();
}

QString TStreamNameID::GetFullDisplayName(bool, bool, bool) const
{
    return GetTextRef();
}

IBaseDevice* TStreamNameID::FindDevice() const
{
    // The nearest device or project object going upwards ends the search. An object that is no
    // device answers with its own device, even if that is null, and nothing above it is tried.
    for (IBlockObject* o = TRegisteredValue::GetParent(); o; o = o->GetParent()) {
        if (auto* device = dynamic_cast<IBaseDevice*>(o))
            return device;
        if (auto* object = dynamic_cast<IKRObject*>(o))
            return object->GetDevice();
    }
    return nullptr;
}

bool TStreamNameID::IsAccepted(const TAudioID& candidate) const
{
    return IsAcceptedIn(candidate);
}

bool TStreamNameID::IsAcceptedIn(const TAudioID& candidate) const
{
    auto* owner = dynamic_cast<TKRObject*>(OwnerObject());
    // Without an owning TKRObject there is no rule to ask, so every candidate is accepted, stream
    // channel or not.
    if (!owner)
        return true;
    // The owner's rule names the reference it is asked for: this value has no number to give.
    const TAudioID reference(0u, TAudioID::OptionSilent);
    // Both conditions must hold: a source the owner allows is still refused when it is assigned
    // but no stream channel.
    return owner->AcceptsAudioSource(reference, candidate) &&
           (candidate.IsStreamChannel() || candidate.IsUnassigned());
}

bool TStreamNameID::AssignFromEditObject(IQuorEditObject* other)
{
    // Another stream name counts as a source that is assigned when it has a text, and it is no
    // stream channel: only an empty one is accepted.
    auto* name = dynamic_cast<TStreamNameID*>(other);
    if (!name || name == this || !name->IsUnassigned())
        return false;
    // The other name is known to be empty by now, so the owner is asked about an unassigned
    // source. Without an owner the question is skipped.
    if (OwnerObject() && !IsAcceptedIn(TAudioID(0u, TAudioID::OptionSilent)))
        return false;
    return Assign(name);
}

} // namespace Krd_ns
