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

IQuorClass* TCtrlIOUnitBrowseData::Clone()
{
    TQuorClassInfo* info = nullptr;
    IQuorClass* copy = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info);
    if (copy)
        copy->Assign(this);
    return copy;
}
