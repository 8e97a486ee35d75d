#include "TCtrlHWPartData.h"

#include "QuorClassBroker.h"

using namespace Bo_ns;

TCtrlHWPartData::TCtrlHWPartData(IBlockObject*) : IQuorClass(&ClassID) {}

TCtrlHWPartData::~TCtrlHWPartData() = default;

IQuorClass* TCtrlHWPartData::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TCtrlHWPartData(parent);
}

void TCtrlHWPartData::SetEditData(const QString& text)
{
    EditData = text.left(EditDataMaxLength);
}

bool TCtrlHWPartData::Assign(IQuorClass* source)
{
    if (auto* other = dynamic_cast<TCtrlHWPartData*>(source))
        CopyFrom(other);
    return true;
}

IQuorClass* TCtrlHWPartData::Clone()
{
    TQuorClassInfo* info = nullptr;
    IQuorClass* copy = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info);
    if (copy)
        copy->Assign(this);
    return copy;
}

void TCtrlHWPartData::CopyFrom(const IQuorEditObject* source)
{
    const auto* other = dynamic_cast<const TCtrlHWPartData*>(source);
    if (!other || other == this)
        return;
    Caption = other->Caption;
    Name = other->Name;
    EditData = other->EditData;
    TypeID = other->TypeID;
    ModeID = other->ModeID;
    ItemStatus = other->ItemStatus;
    PartInfo = other->PartInfo;
    PathKey = other->PathKey;
}

bool TCtrlHWPartData::IsSame(const IQuorEditObject* other) const
{
    const auto* part = dynamic_cast<const TCtrlHWPartData*>(other);
    if (!part || part->PathKey != PathKey)
        return false;
    // Groups are told apart by their list name; parts by definition, mode and status.
    if (!part->PartInfo)
        return !PartInfo && part->Name == Name;
    return part->PartInfo == PartInfo && part->ModeID == ModeID && part->ItemStatus == ItemStatus;
}
