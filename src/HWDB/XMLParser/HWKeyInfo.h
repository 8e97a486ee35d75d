#pragma once
// One key (button) of a console module: its type, position in the drawing,
// default text and the key-function list it offers.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWKey.h"

namespace Hwinfo_ns {

class THWKeyInfo : public THWValuesEntry, public IHWKey
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWKeyInfo;

    explicit THWKeyInfo(Bo_ns::IBlockObject* parent);
    ~THWKeyInfo() override;

    // "Key %d Type=%d, Text=%s": sibling ID, type, default text.
    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }
};

} // namespace Hwinfo_ns
