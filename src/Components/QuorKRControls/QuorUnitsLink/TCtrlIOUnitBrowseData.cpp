#include "TCtrlIOUnitBrowseData.h"

#include "IBlockObject.h"
#include "QuorClassBroker.h"

using namespace Bo_ns;

TCtrlIOUnitBrowseData::TCtrlIOUnitBrowseData(IBlockObject*)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TCtrlIOUnitBrowseData::~TCtrlIOUnitBrowseData()
{
    m_object.ReleaseObject();
}

IQuorClass* TCtrlIOUnitBrowseData::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TCtrlIOUnitBrowseData(parent);
}

void TCtrlIOUnitBrowseData::SetObject(IBlockObject* object)
{
    m_object.SetObject(object, false);
}

IBlockObject* TCtrlIOUnitBrowseData::GetObject() const
{
    return m_object.GetObject<IBlockObject>();
}

IQuorTaggableObject* TCtrlIOUnitBrowseData::TaggableObject() const
{
    return dynamic_cast<IQuorTaggableObject*>(GetObject());
}

IObjectTag* TCtrlIOUnitBrowseData::GetObjectTag(bool create)
{
    IQuorTaggableObject* object = TaggableObject();
    return object ? object->GetObjectTag(create) : nullptr;
}

bool TCtrlIOUnitBrowseData::RemoveEmptyObjectTag()
{
    IQuorTaggableObject* object = TaggableObject();
    return object && object->RemoveEmptyObjectTag();
}

bool TCtrlIOUnitBrowseData::IsTaggable()
{
    IQuorTaggableObject* object = TaggableObject();
    return object && object->IsTaggable();
}

bool TCtrlIOUnitBrowseData::HasObjectTag()
{
    IQuorTaggableObject* object = TaggableObject();
    return object && object->HasObjectTag();
}

bool TCtrlIOUnitBrowseData::DeleteObjectTag()
{
    IQuorTaggableObject* object = TaggableObject();
    return object && object->DeleteObjectTag();
}

bool TCtrlIOUnitBrowseData::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<TCtrlIOUnitBrowseData*>(source);
    if (!other)
        return false;
    if (other == this)
        return true;
    TBUnitItemIdent::Assign(other);
    RowKind = other->RowKind;
    SecondValue = other->SecondValue;
    SecondObject = other->SecondObject;
    SiblingID = other->SiblingID;
    PeerUnit = other->PeerUnit;
    PeerPort = other->PeerPort;
    Text0 = other->Text0;
    m_object = other->m_object;
    return true;
}

bool TCtrlIOUnitBrowseData::IsSameIdent(const IQuorEditObject* other) const
{
    const auto* ident = dynamic_cast<const Krd_ns::TBUnitItemIdent*>(other);
    if (!ident || ident->GetIdent() != GetIdent())
        return false;
    if (const auto* row = dynamic_cast<const TCtrlIOUnitBrowseData*>(other))
        return row->PeerUnit == PeerUnit && row->PeerPort == PeerPort &&
               (row->GetKind() == rkNone || row->GetKind() == GetKind());
    return ident->GetType() != Krd_ns::TBUnitItemIdent::itUnitOrPort || GetKind() != rkSignal;
}

IQuorClass* TCtrlIOUnitBrowseData::Clone()
{
    TQuorClassInfo* info = nullptr;
    IQuorClass* copy = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info);
    if (copy)
        copy->Assign(this);
    return copy;
}
