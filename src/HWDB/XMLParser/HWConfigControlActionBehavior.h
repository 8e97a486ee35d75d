#pragma once
// One rule of a configuration-control action: on this event type, when this
// condition holds, evaluate this statement; initialisation rules also name a
// data source. Its place in the action's list identifies it.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include "BVarString2.h"

namespace Hwinfo_ns {

class THWConfigControlActionBehavior : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWConfigControlActionBehavior;

    explicit THWConfigControlActionBehavior(Bo_ns::IBlockObject* parent);
    ~THWConfigControlActionBehavior() override;

    // "ConfigControlActionBehavior" and the sibling ID.
    QString GetLabel() override;
    // "Values" with FEventType, FConditionStr, FActionStatement, FDataSourceStr.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    qint32 EventType = 0;
    Bo_ns::TBVarString2 Condition;
    Bo_ns::TBVarString2 Statement;
    Bo_ns::TBVarString2 DataSource;
};

} // namespace Hwinfo_ns
