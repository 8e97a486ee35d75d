#pragma once
// An instance of another part inside a function block: its type and mode,
// its two connections to other units, and where its keys, encoders and
// displays are counted inside the enclosing part.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWPartCombi.h"

namespace Hwinfo_ns {

class THWPartCombi : public THWValuesEntry, public IHWPartCombi
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWPartCombi;

    explicit THWPartCombi(Bo_ns::IBlockObject* parent);
    ~THWPartCombi() override;

    // "SubPart %d (ID=%d)" with the type and the sibling ID.
    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }
};

} // namespace Hwinfo_ns
