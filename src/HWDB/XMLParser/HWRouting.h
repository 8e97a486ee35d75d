#pragma once
// A static routing window of a part: its start and length.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWRouting.h"

namespace Hwinfo_ns {

class THWRouting : public THWValuesEntry, public IHWRouting
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWRouting;

    explicit THWRouting(Bo_ns::IBlockObject* parent);
    ~THWRouting() override;

    QString GetLabel() override { return QStringLiteral("Static routing info"); }
    IHWInfo* GetHWInfo() override { return this; }
};

} // namespace Hwinfo_ns
