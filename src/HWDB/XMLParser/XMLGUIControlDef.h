#pragma once
// One editor control of a GUI frame: what it shows, its conditions and layout
// texts, its place under its parent control and the hashes of its definition.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

namespace Hwinfo_ns {

class TXMLGUIControlDef : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_TXMLGUIControlDef;

    explicit TXMLGUIControlDef(Bo_ns::IBlockObject* parent);
    ~TXMLGUIControlDef() override;

    // The "Values" block only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

} // namespace Hwinfo_ns
