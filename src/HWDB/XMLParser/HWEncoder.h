#pragma once
// One encoder of a module: its kind, drawing style and position, labels and
// its place among the encoders of its kind. Its sibling ID is its number in
// its function block.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWEncoder.h"

namespace Hwinfo_ns {

class THWEncoder : public THWValuesEntry, public IHWEncoder
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWEncoder;

    explicit THWEncoder(Bo_ns::IBlockObject* parent);
    ~THWEncoder() override;

    // "Encoder %d (Type=%d)" with the sibling ID and "Type".
    QString GetLabel() override;
    IHWInfo* AsHWInfo() override { return this; }
};

} // namespace Hwinfo_ns
