#pragma once
// The fitter's picture of one link: the two fit parts it joins, the port at
// each end, the link's capacity per resource from the resources both
// interfaces declare, and the values one end has placed on the link for the
// other. Never stored.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoFitObj.h"
#include "HWInfoObject.h"
#include "IHWFitConnect.h"
#include "IOUnitFitResult.h"

#include <deque>
#include <map>

namespace Hwinfo_ns {

class THWFitCondition;
class THWFitPart;
class THWInterface;
class THWResource;

using TResourceMap = std::map<quint32, TResourceValue>;

// Adds a value to a resource's entry: a new entry takes it, an existing one
// accumulates it.
inline void AddToResourceMap(TResourceMap& map, quint32 id, const TResourceValue& value)
{
    const auto [entry, added] = map.try_emplace(id);
    if (added)
        entry->second.Merge(value);
    else
        entry->second.Accumulate(value);
}

class THWFitConnect : public THWInfo, public THWInfoFitObj, public IHWFitConnect
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWFitConnect;

    explicit THWFitConnect(Bo_ns::IBlockObject* parent);
    ~THWFitConnect() override;

    // "%d -> %d" with the two parts' IDs.
    QString GetLabel() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IHWInfo* GetHWInfo() override { return this; }
    bool IsOnStandby() override { return m_groupMember && m_standby; }
    bool IsEnd(IHWFitPart* part, qint32 port) override;
    bool Matches(const THWConfigConnect* record) override;
    bool IsSame(IHWFitConnect* other) override;
    IHWFitPart* GetNearerEnd() override;

    // Binds the ends and makes the link's resource conditions; false when an
    // end, its part definition or its interface is missing.
    bool Init(const THWConfigConnect& record);
    void Reset();
    THWFitPart* GetPart(int end) const { return end == 0 || end == 1 ? m_ends[end] : nullptr; }
    qint32 GetPort(int end) const { return end == 0 || end == 1 ? m_ports[end] : 0; }
    void SetGroup(quint32 key);
    quint32 GetGroup() const { return m_group; }
    bool IsGroupMember() const { return m_groupMember; }
    void SetStandby(bool standby);

    // Works out the capacities whose conditions the part can now decide.
    int EvaluateConditions(THWFitPart* part);
    TResourceValue GetCapacity(quint32 id) const;
    // What the other end placed on the link; undefined for the requester's own offer.
    TResourceValue GetFlowValue(quint32 id, const IHWInfo* requester);
    bool Offer(quint32 id, const TResourceValue& value, THWFitPart* requester);
    void CollectFlowIDs(TResourceMap& map);
    void CollectFlowValues(TResourceMap& map, const IHWInfo* requester);
    void CollectCapacities(TResourceMap& map);
    bool IsClaimedBy(quint32 id, const IHWInfo* requester);
    bool IsClaimedByOther(quint32 id, const IHWInfo* requester);
    int Check(std::deque<TIOUnitFitResult>& results);
    // Short: the interface's name; long: the part's name, ".", the interface's.
    QString GetEndText(int end, bool longText);
    qint32 GetCoreDistance();

    THWDBObjectVector& ResourceConditions() { return m_resourceConditions; }

private:
    THWInterface* EndInterface(int end);
    void AddResourceCondition(THWResource* resource);
    void RecordCapacity(THWFitCondition* condition);
    THWFitCondition* FlowCondition(quint32 id);
    quint32 EndID(int end) const;

    THWFitPart* m_ends[2] = {nullptr, nullptr};
    qint32 m_ports[2] = {0, 0};
    THWDBObjectVector m_resourceConditions;
    THWDBObjectVector m_flowConditions;
    TResourceMap m_capacities;
    quint32 m_group = 0;
    bool m_groupMember = false;
    bool m_standby = false;
};

} // namespace Hwinfo_ns
