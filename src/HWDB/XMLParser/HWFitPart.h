#pragma once
// The fitter's picture of one hardware unit: its configuration part, its
// part definition with the resources of the active function blocks, its
// links, and its own resource values (one condition per resource ID).
// During a fitting it works out its values, answers the names its
// conditions use, passes values over its links and finally checks itself.
// Never stored.
#include "HWDBObjectVector.h"
#include "HWFitConnect.h"
#include "HWInfoClassIDs.h"
#include "HWInfoFitObj.h"
#include "HWInfoObject.h"
#include "IHWFitPart.h"
#include "IOUnitFitResult.h"

#include "BlockObject.h"
#include "ListObject.h"

#include <deque>

namespace Hwinfo_ns {

class THWFitCondition;
class THWPartInfo;

class THWFitPart : public THWInfo, public THWInfoFitObj, public IHWFitPart
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWFitPart;

    // Flags of GetValueByID.
    enum : quint32
    {
        cfUnknownIsUndefined = 0x02000000,
        cfNegative = 0x04000000,
        cfPositive = 0x08000000,
        cfLocalOnly = 0x10000000,
    };
    // The database IDs of the unit's input and output demand.
    static constexpr quint32 DemandInID = 0x13E33DE9;  // "RESOURCE.DAin"
    static constexpr quint32 DemandOutID = 0x199BAE7B; // "RESOURCE.DAout"

    explicit THWFitPart(Bo_ns::IBlockObject* parent);
    ~THWFitPart() override;

    // The configuration part's display text; empty once it is gone.
    QString GetLabel() override;
    // The unit's value of a resource, see the fit part's rules: a data-set
    // define, the unit's own absolute value, its additive value plus what its
    // links bring, and last the unit's properties.
    TResourceValue GetValueByID(const quint32& id, quint32 flags) override;

    // IHWFitPart.
    IHWInfo* GetHWInfo() override { return this; }
    quint32 GetComplexity() override { return m_complexity; }
    qint32 GetErrorRank() override { return m_errorRank; }
    bool IsBuiltFrom(IHWConfigPart* part) override { return part == m_configPart; }
    IHWConfigPart* GetConfigPart() override { return m_configPart; }
    IHWPartInfo* GetPartInfo() override;
    quint32 GetFctBits() override { return m_fctBits; }
    bool AddConnection(IHWFitConnect* connection) override;

    void Init(IHWConfigPart* part);
    void Reset();
    THWFitConnect* FindConnectionAtPort(qint32 port);
    bool HasProvision(const QString& resource);
    QString GetChartText();
    qint32 GetCoreDistanceValue();
    quint32 GetHostID() const { return m_hostID; }

    // The fitting step and the check.
    quint32 DoFitStep();
    int Check(std::deque<TIOUnitFitResult>& results);
    void CollectResourceIDs(TResourceMap& map);
    void CollectResources(TResourceMap& map);
    bool IsClaimed(quint32 id);

    THWDBObjectVector& Conditions() { return m_conditions; }
    THWDBObjectVector& Connections() { return m_connections; }

private:
    void SetCondition(quint32 id, const TResourceValue& value, const QString& condition);
    THWFitCondition* ConditionOf(quint32 id);
    bool ConfigPartAlive() const;
    quint32 Distribute(quint32& known);
    int OfferResource(quint32 id, const TResourceValue& value);
    template <class F> void ForActiveConnections(F&& f);
    bool TraceUnit();

    IHWConfigPart* m_configPart = nullptr;
    Bo_ns::TBlockObjectHandle m_configObject;
    THWPartInfo* m_partInfo = nullptr;
    quint32 m_fctBits = 0;
    quint32 m_hostID = 0;
    quint32 m_knownIDs = 0;
    quint32 m_complexity = 0;
    qint32 m_errorRank = -1;
    qint32 m_coreDistance = 0;
    Bo_ns::TObjectsList m_resourceLists[3];
    THWDBObjectVector m_connections;
    THWDBObjectVector m_conditions;
};

} // namespace Hwinfo_ns
