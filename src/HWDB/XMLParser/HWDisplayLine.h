#pragma once
// One line of a panel display of a part: the mode, parameters and options a
// project's display line starts with. Its sibling ID is the line ID.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWDisplayLine.h"

namespace Hwinfo_ns {

class THWDisplayLine : public THWValuesEntry, public IHWDisplayLine
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWDisplayLine;

    explicit THWDisplayLine(Bo_ns::IBlockObject* parent);
    ~THWDisplayLine() override;

    // "Line%d:  Mode= %d, Param= %d" with the line ID, mode and parameters.
    QString GetLabel() override;
    IHWInfo* AsHWInfo() override { return this; }
};

} // namespace Hwinfo_ns
