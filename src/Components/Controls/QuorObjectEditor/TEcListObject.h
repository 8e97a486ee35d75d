#pragma once
// One entry of a controller's object list wrapped as a cloneable data-class
// object, so that list entries can themselves be listed, compared and copied.
#include "ListObject.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Quor_ctrls {

class TEcListObject : public Bo_ns::IQuorClass, public Bo_ns::TQuorEditObject, public Bo_ns::TListObject
{
public:
    static const Bo_ns::TQuorClassID ClassID;
    // The class broker's factory: an empty entry.
    static Bo_ns::IQuorClass *Create(Bo_ns::IBlockObject *parent, Bo_ns::TQuorClassInfo *&info);

    explicit TEcListObject(const Bo_ns::TListObject &entry);
    explicit TEcListObject(Bo_ns::IBlockObject *parent);
    ~TEcListObject() override;

    bool Assign(Bo_ns::IQuorClass *source) override;
    Bo_ns::IQuorClass *Clone() override;
    bool CanClone() override { return true; }

    QString GetName() const override { return Caption(); }
    bool SetName(const QString &) override { return false; }
    // Takes over the entry of another list-entry object (non-zero), other objects change nothing
    // (0). A paste hands its source here.
    int AssignEditObject(Bo_ns::IQuorEditObject *other) override;
    void ReleaseEditObject(Bo_ns::IQuorEditObject *other) override { AssignEditObject(other); }
    void *GetEditData() const override { return nullptr; }
    bool IsSame(const Bo_ns::IQuorEditObject *other) const override;

};

} // namespace Quor_ctrls
