#include "SnapshotType.h"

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
    static const TObjectIDSchema* schema = FindIDSchema(82, QStringLiteral("Ch Snapshot type"));
    return schema;
}

TSnapshotType::TSnapshotType(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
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
    // The devices' channel set-up data of this type goes with it once devices keep such data.
    m_provider->Release();
    TKRObject::BeforeDelete();
}

void TSnapshotType::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TSnapshotType*>(source);
    if (!other || other == this)
        return;
    TObjectsList names;
    names.Add(TListObject(QStringLiteral("Label")));
    names.Add(TListObject(QStringLiteral("AuthGroup")));
    CopyValuesFrom(other, names, true);
}

} // namespace Krd_ns
