/*
 * Holds the connection between two fit parts and the resource amounts that cross it. Init finds
 * both ends and creates conditions for the resources their interfaces share. EvaluateConditions
 * decides these and records a capacity per resource, Offer then accepts flows against the
 * capacities, and Check reports flows that do not fit. Reset drops flows and capacities but keeps
 * the resource conditions, so they must be evaluated again before Offer can accept anything.
 */
#include "HWFitConnect.h"

#include "HWConfigConnect.h"
#include "HWFitCondition.h"
#include "HWFitPart.h"
#include "HWInterface.h"
#include "HWPartInfo.h"
#include "HWResource.h"
#include "IHWConfigPart.h"
#include "IHWFitter.h"

#include "QuorDataTrace.h"

#include <cstdlib>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// A wildcard passes this test, so callers that compare amounts have to handle it themselves.
bool IsSetLinkValue(const TResourceValue& value)
{
    return value.Kind == TResourceValue::rvkLink && value.Value != HWNotSet;
}

// Widened to 64 bits first, because the absolute value of the smallest qint32 does not fit into 32
// bits.
qint64 Magnitude(qint32 value)
{
    return std::llabs(qint64(value));
}

} // namespace

THWFitConnect::THWFitConnect(IBlockObject* parent)
    : THWInfo(parent), m_resourceConditions(&ClassID_THWFitCondition, this, 1, u"Vector"),
      m_flowConditions(&ClassID_THWFitCondition, this, 2, u"Vector")
{
}

THWFitConnect::~THWFitConnect() = default;

QString THWFitConnect::GetLabel()
{
    return QStringLiteral("%1 -> %2").arg(EndID(0)).arg(EndID(1));
}

qint16 THWFitConnect::DoIOObject(TBlockFilter* filter)
{
    return THWInfo::DoIOObject(filter);
}

// A missing end gives 0, which looks like an ordinary ID. Matches and IsSame therefore test the
// pointers before they compare IDs.
quint32 THWFitConnect::EndID(int end) const
{
    return m_ends[end] ? m_ends[end]->GetID() : 0;
}

// Looks the interface up anew at each call with the part's current function bits. A missing part,
// part info or interface gives null.
THWInterface* THWFitConnect::EndInterface(int end)
{
    THWFitPart* part = GetPart(end);
    IHWPartInfo* info = part ? part->GetPartInfo() : nullptr;
    if (!info)
        return nullptr;
    return dynamic_cast<THWInterface*>(info->GetInterface(quint32(m_ports[end]), part->GetFctBits()));
}

// Needs an active fitter that knows both parts. A false return can come after the first end was
// already set, so the object is then only partly filled.
bool THWFitConnect::Init(const THWConfigConnect& record)
{
    m_ports[0] = record.GetPort(0);
    m_ports[1] = record.GetPort(1);
    IHWFitter* fitter = GetActiveFitter();
    std::map<QString, int> counts;
    // The first pass finds the ends and counts resource names over both interfaces; the second
    // creates the conditions. One pass would not do, as the counts are complete only after the
    // second end has been read.
    for (int pass = 0; pass < 2; ++pass) {
        for (int end = 0; end < 2; ++end) {
            if (pass == 0) {
                IHWConfigPart* config = record.GetPart(end);
                if (!config || !fitter)
                    return false;
                m_ends[end] = dynamic_cast<THWFitPart*>(fitter->GetFitPart(config));
                if (!m_ends[end])
                    return false;
            }
            THWInterface* port = EndInterface(end);
            if (!port)
                return false;
            m_ends[end]->AddConnection(this);
            TBOBaseVector* resources = port->GetResources()->GetTBOBaseVector();
            for (quint32 i = 0; i < resources->Size(); ++i) {
                auto* resource = dynamic_cast<THWResource*>(resources->GetByIndex(i));
                if (!resource)
                    continue;
                const QString name = resource->GetPropertyText(QStringLiteral("Name"), nullptr, QString());
                if (pass == 0) {
                    // An ignored resource is not counted, so its name finds no 2 in the second
                    // pass and gets no condition, unless it is RESOURCE.*.
                    if (!fitter->IsResourceIgnored(quint32(resource->GetHash())))
                        ++counts[name];
                } else if (name == u"RESOURCE.*" || counts[name] >= 2) {
                    // A name found once at each end has the count 2, and each of the two resources
                    // gets its own condition. A name found at one end only once stays at 1 and is
                    // left out.
                    AddResourceCondition(resource);
                }
            }
        }
    }
    return true;
}

// The kind rvkLink marks the amount as a capacity of the connection, as IsSetLinkValue expects. No
// owner is set, since no part claims it.
void THWFitConnect::AddResourceCondition(THWResource* resource)
{
    auto* condition = new THWFitCondition(
        quint32(resource->GetHash()),
        TResourceValue(resource->GetPropInt32(QStringLiteral("Value")), TResourceValue::rvkLink),
        resource->GetPropertyText(QStringLiteral("Condition"), nullptr, QString()), nullptr);
    m_resourceConditions.InsertElem(BO_END_POS, condition, true);
}

// The capacities have to go as well: RecordCapacity keeps the smaller amount, so an old low value
// would limit the next run.
void THWFitConnect::Reset()
{
    for (quint32 i = 0; i < m_resourceConditions.Size(); ++i)
        if (auto* condition = dynamic_cast<THWFitCondition*>(m_resourceConditions.At(i)))
            condition->Reset();
    m_flowConditions.ClearWithoutNotify();
    m_capacities.clear();
}

// Membership has its own flag, so a group key of 0 is as good as any other.
void THWFitConnect::SetGroup(quint32 key)
{
    m_group = key;
    m_groupMember = true;
}

void THWFitConnect::SetStandby(bool standby)
{
    if (!m_groupMember)
        return;
    internal::Trace(0x08000005, QStringLiteral("Connection %1 %2 <-> %3 Redundancy: %4")
                                    .arg(GetID())
                                    .arg(GetEndText(0, false), GetEndText(1, false))
                                    .arg(standby ? 1 : 0));
    m_standby = standby;
}

// Skips what is already decided and returns how many conditions this call settled. Those still
// open are tried again at the next call, perhaps with another part as context.
int THWFitConnect::EvaluateConditions(THWFitPart* part)
{
    int count = 0;
    for (quint32 i = 0; i < m_resourceConditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_resourceConditions.At(i));
        if (!condition || condition->IsEvaluated())
            continue;
        condition->Evaluate(part);
        if (condition->IsEvaluated()) {
            RecordCapacity(condition);
            ++count;
        }
    }
    return count;
}

// Both ends can bring a condition for the same resource ID, so a second amount may meet an
// existing entry. With 8 recorded, a later 4 is merged in, while a later 12 changes nothing.
void THWFitConnect::RecordCapacity(THWFitCondition* condition)
{
    const auto found = m_capacities.find(condition->GetID());
    if (found == m_capacities.end()) {
        TResourceValue value;
        value.Merge(condition->GetValue());
        m_capacities.emplace(condition->GetID(), value);
        return;
    }
    // The smallest capacity wins; a wildcard or not-set entry stays.
    TResourceValue& entry = found->second;
    if (entry.Value == HWWildcard || entry.Value == HWNotSet)
        return;
    if (entry.Value > condition->GetValue().Value)
        entry.Merge(condition->GetValue());
}

TResourceValue THWFitConnect::GetCapacity(quint32 id) const
{
    const auto found = m_capacities.find(id);
    return found == m_capacities.end() ? TResourceValue() : found->second;
}

// An ID of 0 means no resource. There is at most one flow per ID, because Offer refuses a second.
THWFitCondition* THWFitConnect::FlowCondition(quint32 id)
{
    return id ? dynamic_cast<THWFitCondition*>(m_flowConditions.GetByID(id)) : nullptr;
}

// Hides a requester's own flow from it, so that a part sees only what others have put on the
// connection. With a null requester no owner is excluded.
TResourceValue THWFitConnect::GetFlowValue(quint32 id, const IHWInfo* requester)
{
    THWFitCondition* condition = FlowCondition(id);
    if (!condition || (requester && condition->IsOwner(requester)) || !condition->IsEvaluated())
        return TResourceValue();
    const TResourceValue& value = condition->GetValue();
    if (value.Kind == TResourceValue::rvkAdditive || value.Kind == TResourceValue::rvkDefine)
        return value;
    return TResourceValue();
}

// Puts a flow on the connection if the resource has a set capacity and no flow yet. A false return
// leaves the connection unchanged.
bool THWFitConnect::Offer(quint32 id, const TResourceValue& value, THWFitPart* requester)
{
    const TResourceValue capacity = GetCapacity(id);
    if (!IsSetLinkValue(capacity))
        return false;
    // A negative capacity lets no positive additive amount through.
    if (value.Kind == TResourceValue::rvkAdditive && value.Value > 0 && capacity.Value < 0)
        return false;
    // IsOwner compares bare addresses, and the queries pass an IHWInfo pointer. The owner must be
    // stored as that same base type, since a THWFitPart pointer may hold a different address for
    // the same object.
    IHWInfo* owner = requester;
    if (GetFlowValue(id, owner).Kind != TResourceValue::rvkNone)
        return false;
    if (value.Kind == TResourceValue::rvkNone)
        return false;
    TResourceValue amount = value;
    if (value.Kind != TResourceValue::rvkDefine) {
        // A provision above the capacity is cut to it; a demand never is.
        if (Magnitude(capacity.Value) < amount.Value && capacity.Value != HWNotSet && capacity.Value != HWWildcard)
            amount.Value = capacity.Value;
    }
    // GetFlowValue hides the requester's own flow, so a repeated offer by the same part gets past
    // the test above and is stopped here.
    if (FlowCondition(id))
        return false;
    auto* condition = new THWFitCondition(id, amount, QString(), owner);
    // The empty condition text is decided at once. Without this call GetFlowValue would treat the
    // flow as absent.
    condition->Evaluate(requester);
    m_flowConditions.InsertElem(BO_END_POS, condition, true);
    return true;
}

// Passes on the kind of each flow but not its amount, which is given as HWNotSet.
void THWFitConnect::CollectFlowIDs(TResourceMap& map)
{
    for (quint32 i = 0; i < m_flowConditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_flowConditions.At(i));
        if (!condition || !condition->GetValue().IsValid())
            continue;
        map[condition->GetID()].Merge(TResourceValue(HWNotSet, condition->GetValue().Kind));
    }
}

void THWFitConnect::CollectFlowValues(TResourceMap& map, const IHWInfo* requester)
{
    for (quint32 i = 0; i < m_flowConditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_flowConditions.At(i));
        if (!condition || !condition->GetValue().IsValid() || (requester && condition->IsOwner(requester)))
            continue;
        AddToResourceMap(map, condition->GetID(), condition->GetValue());
    }
}

// Reads the resource conditions themselves, decided or not, instead of the minimums in
// m_capacities.
void THWFitConnect::CollectCapacities(TResourceMap& map)
{
    for (quint32 i = 0; i < m_resourceConditions.Size(); ++i) {
        auto* condition = dynamic_cast<THWFitCondition*>(m_resourceConditions.At(i));
        if (!condition || !IsSetLinkValue(condition->GetValue()))
            continue;
        AddToResourceMap(map, condition->GetID(), condition->GetValue());
    }
}

bool THWFitConnect::IsClaimedBy(quint32 id, const IHWInfo* requester)
{
    THWFitCondition* condition = FlowCondition(id);
    return condition && condition->GetValue().IsValid() && condition->IsOwner(requester);
}

// Not the opposite of IsClaimedBy: without a valid flow both return false.
bool THWFitConnect::IsClaimedByOther(quint32 id, const IHWInfo* requester)
{
    THWFitCondition* condition = FlowCondition(id);
    return condition && condition->GetValue().IsValid() && !condition->IsOwner(requester);
}

// Appends to results without clearing it and returns the number added. The null requester makes
// the flows of all parts count.
int THWFitConnect::Check(std::deque<TIOUnitFitResult>& results)
{
    TResourceMap totals;
    CollectFlowValues(totals, nullptr);
    int count = 0;
    for (const auto& [id, total] : totals) {
        const TResourceValue capacity = GetCapacity(id);
        TIOUnitFitResult result;
        result.ResourceID = id;
        result.Rank = quint32(GetCoreDistance());
        if (!IsSetLinkValue(capacity)) {
            result.Kind = TIOUnitFitResult::frkNoCapacity;
            // A wildcard capacity takes any amount, and only additive flows are measured.
            // Magnitudes are compared, so a demand of -6 against a capacity of 4 is a shortage.
            result.FirstRef = GetID();
        } else if (capacity.Value != HWWildcard &&
                   GetFlowValue(id, nullptr).Kind == TResourceValue::rvkAdditive &&
                   Magnitude(capacity.Value) < Magnitude(total.Value)) {
            result.Kind = TIOUnitFitResult::frkLinkShortage;
            // Each reference carries the unit in the upper and the port in the lower 16 bits: unit
            // 3, port 2 gives 0x00030002. The mask keeps a negative port from overwriting the
            // unit.
            result.FirstRef = (EndID(0) << 16) | (quint32(m_ports[0]) & 0xFFFF);
            result.SecondRef = (EndID(1) << 16) | (quint32(m_ports[1]) & 0xFFFF);
            result.Value = total.Value;
        } else {
            continue;
        }
        results.push_back(result);
        ++count;
    }
    return count;
}

bool THWFitConnect::IsEnd(IHWFitPart* part, qint32 port)
{
    return (part == m_ends[0] && port == m_ports[0]) || (part == m_ends[1] && port == m_ports[1]);
}

bool THWFitConnect::Matches(const THWConfigConnect* record)
{
    if (!record || !m_ends[0] || !m_ends[1] || !record->GetPart(0) || !record->GetPart(1))
        return false;
    const quint32 a = record->GetPart(0)->GetObjectID();
    const quint32 b = record->GetPart(1)->GetObjectID();
    if (EndID(0) == a && EndID(1) == b && m_ports[0] == record->GetPort(0) && m_ports[1] == record->GetPort(1))
        return true;
    return EndID(1) == a && EndID(0) == b && m_ports[1] == record->GetPort(0) && m_ports[0] == record->GetPort(1);
}

// Compares IDs and ports, not pointers, and accepts swapped ends as Matches does.
bool THWFitConnect::IsSame(IHWFitConnect* other)
{
    auto* link = dynamic_cast<THWFitConnect*>(other);
    if (!link || !m_ends[0] || !m_ends[1] || !link->m_ends[0] || !link->m_ends[1])
        return false;
    if (EndID(0) == link->EndID(0) && EndID(1) == link->EndID(1) && m_ports[0] == link->m_ports[0] &&
        m_ports[1] == link->m_ports[1])
        return true;
    return EndID(1) == link->EndID(0) && EndID(0) == link->EndID(1) && m_ports[1] == link->m_ports[0] &&
           m_ports[0] == link->m_ports[1];
}

// Without a configuration part at end 0 the result is null, whatever end 1 has. At equal distance
// end 0 is kept.
IHWFitPart* THWFitConnect::GetNearerEnd()
{
    THWFitPart* nearer = m_ends[0] && m_ends[0]->GetConfigPart() ? m_ends[0] : nullptr;
    if (!nearer)
        return nullptr;
    if (m_ends[1] && m_ends[1]->GetConfigPart() &&
        m_ends[1]->GetConfigPart()->GetCoreDistance() < nearer->GetConfigPart()->GetCoreDistance())
        nearer = m_ends[1];
    return nearer;
}

qint32 THWFitConnect::GetCoreDistance()
{
    // The static cast holds because GetNearerEnd returns only entries of m_ends, and it has also
    // checked that the configuration part exists.
    auto* nearer = static_cast<THWFitPart*>(GetNearerEnd());
    return nearer ? nearer->GetConfigPart()->GetCoreDistance() : 0;
}

// Whatever cannot be found becomes an empty text, so the long form always contains the dot, even
// with nothing on either side.
QString THWFitConnect::GetEndText(int end, bool longText)
{
    THWInterface* port = end == 0 || end == 1 ? EndInterface(end) : nullptr;
    const QString shortText = port ? port->GetLabel() : QString();
    if (!longText)
        return shortText;
    THWFitPart* part = GetPart(end);
    return (part ? part->GetLabel() : QString()) + u'.' + shortText;
}

} // namespace Hwinfo_ns
