#include "TCtrlPortNodeData.h"

#include "QuorClassBroker.h"

using namespace Bo_ns;

TCtrlPortNodeData::TCtrlPortNodeData(IBlockObject* parent) : IQuorClass(&ClassID), TPortNodeData(parent) {}

TCtrlPortNodeData::~TCtrlPortNodeData()
{
    Object.ReleaseObject();
}

IQuorClass* TCtrlPortNodeData::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TCtrlPortNodeData(parent);
}

bool TCtrlPortNodeData::Assign(IQuorClass* source)
{
    if (auto* other = dynamic_cast<TCtrlPortNodeData*>(source))
        CopyFrom(other);
    return true;
}

IQuorClass* TCtrlPortNodeData::Clone()
{
    TQuorClassInfo* info = nullptr;
    IQuorClass* copy = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info);
    if (copy)
        copy->Assign(this);
    return copy;
}

void TCtrlPortNodeData::CopyFrom(const IQuorEditObject* source)
{
    const auto* other = dynamic_cast<const TCtrlPortNodeData*>(source);
    if (!other || other == this)
        return;
    Object = other->Object;
    Caption = other->Caption;
    AudioID.CopyAll(other->AudioID);
    Kind = other->Kind;
}

bool TCtrlPortNodeData::IsSame(const IQuorEditObject* other) const
{
    const auto* port = dynamic_cast<const TCtrlPortNodeData*>(other);
    return port && port->Kind == Kind && port->GetObject() == GetObject() &&
           port->AudioID.GetValue() == AudioID.GetValue() && port->Caption == Caption;
}
