/*
 * Keeps a link between two audio IDs, with a link type, entirely in registered properties rather
 * than in C++ fields. The constructor creates the properties, and the accessors, the copying and
 * the filter I/O then reach them through the property system. After loading, both ends have their
 * providers refreshed.
 */
#include "DeviceLink.h"

#include "AudioID.h"
#include "KRClasses.h"
#include "OFCondition.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TDeviceLink::TDeviceLink(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    using PD = TQuorPropertyData;
    // One registry, obtained through the parent, serves both ends.
    TRegisteredValues* audio = ReferenceRegistry(parent, 2);
    auto audioType = [&](const char* name) {
        return ttyp(QStringLiteral("KR5_AUDIOID"), AsBO(),
                    TQuorVarParam(PD(static_cast<void*>(audio)), PD(QString::fromLatin1(name)), PD(quint32(255))));
    };
    auto* presentation = const_cast<tpres*>(GetPresentation(TPresentation::PresAudioID));
    // These names are the keys that the accessors and AssignFrom look up as strings, so a rename
    // has to be made in each of those places too.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Source"), audioType("Source"), *tstorLocalStored(), *taccDirect(), presentation},
        {QStringLiteral("Target"), audioType("Target"), *tstorLocalStored(), *taccDirect(), presentation},
        {QStringLiteral("LinkType"), *ttypInt32(), *tstorLocalStored(), *taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TDeviceLink::~TDeviceLink() = default;

IQuorClass* TDeviceLink::Clone()
{
    return CloneThroughBroker(ClassID, this);
}

qint16 TDeviceLink::DoIOObject(TBlockFilter* filter)
{
    // The three properties straight in the link's own block.
    filter->DoIOProperties(this);
    return filter->GetIOState();
}

void TDeviceLink::AfterLoading(TBlockFilter* filter)
{
    // The base class finishes its own loading work before the ends are refreshed.
    TKRObject::AfterLoading(filter);
    RefreshEnds();
}

void TDeviceLink::AssignFrom(IQuorEditObject* source)
{
    // The cast yields null for a null source or one of another class, and the link then stays as
    // it is, as it does when assigned to itself.
    auto* other = dynamic_cast<TDeviceLink*>(source);
    if (!other || other == this)
        return;
    AssignReference(this, other, QStringLiteral("Source"));
    AssignReference(this, other, QStringLiteral("Target"));
    SetLinkType(other->GetLinkType());
}

// Every pair is accepted; neither argument is looked at.
bool TDeviceLink::AcceptsAudioSource(const TAudioID&, const TAudioID&)
{
    return true;
}

TAudioID* TDeviceLink::GetSource()
{
    // Null when the property holds no object or one that is not a TAudioID, so callers have to
    // test the result.
    return dynamic_cast<TAudioID*>(GetPropObject(QStringLiteral("Source")));
}

TAudioID* TDeviceLink::GetTarget()
{
    return dynamic_cast<TAudioID*>(GetPropObject(QStringLiteral("Target")));
}

qint32 TDeviceLink::GetLinkType() const
{
    // The const_cast lets this const getter use the property accessor of the non-const object.
    return const_cast<TDeviceLink*>(this)->GetPropInt32(QStringLiteral("LinkType"));
}

void TDeviceLink::SetLinkType(qint32 type)
{
    SetPropInt32(QStringLiteral("LinkType"), type);
}

void TDeviceLink::RefreshEnds()
{
    // Each end is tested separately, so a link with only one end set still refreshes that one.
    for (TAudioID* end : {GetSource(), GetTarget()})
        if (end)
            end->RefreshProvider(nullptr, 0);
}

} // namespace Krd_ns
