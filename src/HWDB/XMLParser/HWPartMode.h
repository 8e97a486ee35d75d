#pragma once
// One operating mode of a part: bit n of "ActiveFctBlockBits" activates the
// part's function block n; "BitFilter" picks the bits that count when a mode
// is looked up by its mask.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWPartMode.h"

namespace Hwinfo_ns {

class THWPartMode : public THWValuesEntry, public IHWPartMode
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWPartMode;

    explicit THWPartMode(Bo_ns::IBlockObject* parent);
    ~THWPartMode() override;

    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }
    bool GetAltDescription(QString& text) override;

    quint32 GetActiveFctBlockBits();
    quint32 GetBitFilter();
};

} // namespace Hwinfo_ns
