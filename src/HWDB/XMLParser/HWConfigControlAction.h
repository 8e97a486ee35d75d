#pragma once
// The behaviours that drive the form controls linked by one action link name;
// its sibling ID is the CRC-32 of the upper-cased link name.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include "BVarString2.h"

namespace Hwinfo_ns {

class THWConfigControlActionBehavior;

class THWConfigControlAction : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWConfigControlAction;

    explicit THWConfigControlAction(Bo_ns::IBlockObject* parent);
    ~THWConfigControlAction() override;

    // "ConfigAction with %s" with the link name.
    QString GetLabel() override;
    // "Values" with FActionLinkName, then "&CCABs" unless values only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    QString GetActionLinkName() { return m_linkName.GetText(); }
    void SetActionLinkName(const QString& name) { m_linkName.SetText(name); }
    THWDBObjectVector& Behaviors() { return m_behaviors; }
    THWConfigControlActionBehavior* BehaviorAt(quint32 index);

    // The sibling ID of a link name.
    static quint32 LinkID(const QString& linkName);

private:
    Bo_ns::TBVarString2 m_linkName;
    THWDBObjectVector m_behaviors;
};

} // namespace Hwinfo_ns
