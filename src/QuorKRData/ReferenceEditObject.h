#pragma once
// The edit-object face of the logic and pot references. Their own interfaces
// have a GetName of another meaning (the owner's path to the value), so the
// edit name comes from GetEditName; renaming does nothing.
#include "QuorEditObject.h"

namespace Krd_ns {

class TReferenceEditObject : public Bo_ns::TQuorEditObject
{
public:
    QString GetName() const final { return GetEditName(); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject* other) override { AssignEditObject(other); }

protected:
    virtual QString GetEditName() const = 0;
};

} // namespace Krd_ns
