#pragma once
// A named resource value with the condition under which it holds; used for
// provided and required resources, conflicts, defines and interface
// resources. Its Hash is the database's ID of its name.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWResource.h"

namespace Hwinfo_ns {

class THWResource : public THWValuesEntry, public IHWResource
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWResource;

    explicit THWResource(Bo_ns::IBlockObject* parent);
    ~THWResource() override;

    // The name.
    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }
    // The stored Hash, or the database's ID of Name, which is then stored.
    // A later rename keeps the first hash.
    qint32 GetHash() override;
    // Every written resource carries its hash.
    void BeforeIO(Bo_ns::TBlockFilter* filter) override;
};

} // namespace Hwinfo_ns
