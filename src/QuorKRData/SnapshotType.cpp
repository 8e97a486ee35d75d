/*
 * Gives a snapshot type its number and its two properties, and removes its traces from the devices
 * when it is deleted. The number is in the hands of an item ID provider: InitNew has it assign a
 * new one, AfterLoading activates it and BeforeDelete releases it.
 */
#include "SnapshotType.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TSnapshotType::Schema()
{
    // Looked up at the first call only; later calls get the same pointer.
    static const TObjectIDSchema* schema = FindIDSchema(82, QStringLiteral("Ch Snapshot type"));
    return schema;
}

TSnapshotType::TSnapshotType(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    // The numbers come from the ID space of the vector that holds the type. A parent that is no
    // such vector gives the provider a null ID space.
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("AuthGroup"), ttyp(QStringLiteral("KR5_AUTHBITS"), this, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 2, FIXED_PROP_GROUP);
}

TSnapshotType::~TSnapshotType()
{
    m_provider.reset();
}

IItemIDProvider* TSnapshotType::GetItemIDProvider()
{
    return m_provider.get();
}

qint16 TSnapshotType::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

void TSnapshotType::InitNew()
{
    TKRObject::InitNew();
    m_provider->AssignNewID();
}

void TSnapshotType::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    m_provider->Activate();
}

void TSnapshotType::BeforeDelete()
{
    // Every device drops its set-up data of this type and brings each set-up up to date.
    if (IKRProject* project = GetProject(); project && project->GetAllDevices()) {
        // With a limit of 0 the update loop below does not run, but the set-up data is still
        // removed.
        const quint32 setups = GetConst(QStringLiteral("RESOURCE.MAX_CHANNEL_SETUPS"), this, 0);
        IBOBaseVector* devices = project->GetAllDevices();
        for (quint32 i = 0; i < devices->Size(); ++i) {
            auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i));
            if (!device)
                continue;
            // The data goes before the updates, so that each update already finds the device
            // without it. The call needs this type's ID, which is why the whole loop stands before
            // the provider's release.
            device->RemoveChannelSetupType(GetID());
            for (quint32 n = 0; n < setups; ++n)
                device->UpdateChannelSetup(n);
        }
    }
    m_provider->Release();
    TKRObject::BeforeDelete();
}

void TSnapshotType::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TSnapshotType*>(source);
    if (!other || other == this)
        return;
    TObjectsList names;
    // Only these two values are copied. The number is left out, since it belongs to the one object
    // and is managed by its provider.
    names.Add(TListObject(QStringLiteral("Label")));
    names.Add(TListObject(QStringLiteral("AuthGroup")));
    CopyValuesFrom(other, names, true);
}

} // namespace Krd_ns
