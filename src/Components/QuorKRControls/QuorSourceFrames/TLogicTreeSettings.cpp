#include "TLogicTreeSettings.h"

#include "ILogicID.h"
#include "LogicID.h"

void TLogicTreeSettings::SetEditID(Krd_ns::ILogicID* editID)
{
    EditID = editID;
    Krd_ns::TLogicID* id = editID ? editID->AsLogicID() : nullptr;
    Bo_ns::IBlockObject* owner = id ? id->GetParent() : nullptr;
    EditOwner = Bo_ns::TBlockObjectHandle(owner ? owner->AsTBlockObject() : nullptr);
}

bool TLogicTreeSettings::IsEditOwnerGone() const
{
    Krd_ns::TLogicID* id = EditID ? EditID->AsLogicID() : nullptr;
    Bo_ns::IBlockObject* owner = id ? id->GetParent() : nullptr;
    // Only the owner's address and serial are compared: an owner that went is never touched.
    return owner && static_cast<Bo_ns::IBlockObject*>(EditOwner.Get()) != owner;
}
